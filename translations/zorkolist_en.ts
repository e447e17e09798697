<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>ApplicationSetup</name>
    <message>
        <source>Зорколист 2.1</source>
        <translation>Zorkolist 2.1</translation>
    </message>
</context>
<context>
    <name>Formats</name>
    <message>
        <source>загрузка отменена</source>
        <translation>loading cancelled</translation>
    </message>
    <message>
        <source>файл не удалось прочитать за %1 с: он слишком сложен или повреждён</source>
        <translation>the file could not be read in %1 s: it is too complex or damaged</translation>
    </message>
    <message>
        <source>в архиве нет книги FB2 или EPUB</source>
        <translation>the archive holds no FB2 or EPUB book</translation>
    </message>
    <message>
        <source>это не книга</source>
        <translation>this is not a book</translation>
    </message>
    <message>
        <source>Не удалось открыть PDF-файл: %1.</source>
        <translation>Could not open the PDF file: %1.</translation>
    </message>
    <message>
        <source>Не удалось открыть книгу EPUB: %1.</source>
        <translation>Could not open the EPUB book: %1.</translation>
    </message>
    <message>
        <source>Не удалось открыть книгу FB2: %1.</source>
        <translation>Could not open the FB2 book: %1.</translation>
    </message>
    <message>
        <source>PDF-файл повреждён</source>
        <translation>the PDF file is damaged</translation>
    </message>
    <message>
        <source>архив повреждён или обрезан</source>
        <translation>the archive is damaged or cut short</translation>
    </message>
    <message>
        <source>разметка вложена слишком глубоко</source>
        <translation>the markup is nested too deeply</translation>
    </message>
    <message>
        <source>описание книги EPUB (container.xml) повреждено: %1</source>
        <translation>the EPUB book&apos;s description (container.xml) is damaged: %1</translation>
    </message>
    <message>
        <source>в книге EPUB нет описания содержимого</source>
        <translation>the EPUB book has no description of its content</translation>
    </message>
    <message>
        <source>описание содержимого книги EPUB повреждено: %1</source>
        <translation>the description of the EPUB book&apos;s content is damaged: %1</translation>
    </message>
    <message>
        <source>в книге EPUB нет списка глав</source>
        <translation>the EPUB book has no list of chapters</translation>
    </message>
    <message>
        <source>книга EPUB защищена от копирования (DRM), её текст зашифрован</source>
        <translation>the EPUB book is copy-protected (DRM), its text is encrypted</translation>
    </message>
    <message>
        <source>в книге нет текста</source>
        <translation>the book has no text</translation>
    </message>
    <message>
        <source>это не книга FB2</source>
        <translation>this is not an FB2 book</translation>
    </message>
    <message>
        <source>файл не найден</source>
        <translation>file not found</translation>
    </message>
    <message>
        <source>в пути к файлу нет такой папки</source>
        <translation>a folder in the file&apos;s path does not exist</translation>
    </message>
    <message>
        <source>нет доступа</source>
        <translation>access denied</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>this is a folder, not a file</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>файл слишком большой</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>на диске нет места</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>диск защищён от записи</source>
        <translation>the disk is write-protected</translation>
    </message>
    <message>
        <source>открыто слишком много файлов</source>
        <translation>too many files are open</translation>
    </message>
    <message>
        <source>не хватает памяти</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>слишком длинное имя файла</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>слишком много символических ссылок</source>
        <translation>too many symbolic links</translation>
    </message>
    <message>
        <source>файл занят</source>
        <translation>the file is busy</translation>
    </message>
    <message>
        <source>устройство недоступно</source>
        <translation>the device is not available</translation>
    </message>
    <message>
        <source>файл нельзя прочитать таким образом</source>
        <translation>the file cannot be read this way</translation>
    </message>
    <message>
        <source>ошибка чтения</source>
        <translation>read error</translation>
    </message>
    <message>
        <source>ошибка записи</source>
        <translation>write error</translation>
    </message>
    <message>
        <source>не хватает ресурсов системы</source>
        <translation>the system is out of resources</translation>
    </message>
    <message>
        <source>файл не открывается</source>
        <translation>the file does not open</translation>
    </message>
    <message>
        <source>неизвестная ошибка</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>текст книги слишком велик</source>
        <translation>the book&apos;s text is too large</translation>
    </message>
    <message>
        <source>в книге слишком много абзацев</source>
        <translation>the book has too many paragraphs</translation>
    </message>
    <message>
        <source>в разметке слишком много подстановок (сущностей)</source>
        <translation>the markup has too many substitutions (entities)</translation>
    </message>
    <message>
        <source>файл обрезан</source>
        <translation>the file is cut short</translation>
    </message>
    <message>
        <source>разметка повреждена (строка %1)</source>
        <translation>the markup is damaged (line %1)</translation>
    </message>
    <message>
        <source>LibreOffice не найден (нет soffice в PATH)</source>
        <translation>LibreOffice not found (no soffice in PATH)</translation>
    </message>
    <message>
        <source>Файл не найден: %1</source>
        <translation>File not found: %1</translation>
    </message>
    <message>
        <source>Не удалось создать временную папку: %1</source>
        <translation>Could not create a temporary folder: %1</translation>
    </message>
    <message>
        <source>Не удалось запустить %1: %2</source>
        <translation>Could not start %1: %2</translation>
    </message>
    <message>
        <source>Преобразование отменено</source>
        <translation>Conversion cancelled</translation>
    </message>
    <message>
        <source>LibreOffice не ответил за %1 с и был остановлен</source>
        <translation>LibreOffice did not answer in %1 s and was stopped</translation>
    </message>
    <message>
        <source>LibreOffice завершился с ошибкой (код %1): %2</source>
        <translation>LibreOffice ended with an error (code %1): %2</translation>
    </message>
    <message>
        <source>LibreOffice не смог преобразовать файл: %1</source>
        <translation>LibreOffice could not convert the file: %1</translation>
    </message>
    <message>
        <source>Не удалось прочитать результат преобразования: %1</source>
        <translation>Could not read the result of the conversion: %1</translation>
    </message>
    <message>
        <source>это не PDF-файл</source>
        <translation>this is not a PDF file</translation>
    </message>
    <message>
        <source>PDF-файл защищён паролем</source>
        <translation>the PDF file is password-protected</translation>
    </message>
    <message>
        <source>PDF-файл повреждён: в нём нет страниц</source>
        <translation>the PDF file is damaged: it has no pages</translation>
    </message>
    <message>
        <source>в PDF-файле нет текстового слоя (похоже, это отсканированные страницы)</source>
        <translation>the PDF file has no text layer (it looks like scanned pages)</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл: %1</source>
        <translation>Could not read the file: %1</translation>
    </message>
    <message>
        <source>распакованные данные архива слишком велики (похоже на «zip-бомбу»)</source>
        <translation>the archive&apos;s unpacked data is too large (it looks like a &quot;zip bomb&quot;)</translation>
    </message>
    <message>
        <source>в архиве слишком много файлов</source>
        <translation>the archive holds too many files</translation>
    </message>
    <message>
        <source>в архиве нет файла «%1»</source>
        <translation>the archive has no file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>архив защищён паролем</source>
        <translation>the archive is password-protected</translation>
    </message>
    <message>
        <source>архив сжат неизвестным способом</source>
        <translation>the archive is compressed by an unknown method</translation>
    </message>
</context>
<context>
    <name>Journal</name>
    <message>
        <source>на диске нет места</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>папка программы или файл дневника закрыты для записи</source>
        <translation>the program&apos;s folder or the journal file is not writable</translation>
    </message>
    <message>
        <source>файл дневника не удаётся открыть: нет его папки или прав на неё</source>
        <translation>the journal file cannot be opened: its folder is missing or not accessible</translation>
    </message>
    <message>
        <source>ошибка чтения или записи диска</source>
        <translation>disk read or write error</translation>
    </message>
    <message>
        <source>дневник занят другой программой</source>
        <translation>the journal is in use by another program</translation>
    </message>
    <message>
        <source>файл дневника повреждён</source>
        <translation>the journal file is damaged</translation>
    </message>
    <message>
        <source>нет модуля SQLite для Qt (пакет libqt6sql6-sqlite)</source>
        <translation>Qt&apos;s SQLite module is missing (package libqt6sql6-sqlite)</translation>
    </message>
    <message>
        <source>Файл дневника тренировок «%1» не читается, а отложить его под другим именем не удалось (%2). Дневник не ведётся.</source>
        <translation>The training journal file &quot;%1&quot; cannot be read, and it could not be set aside under another name (%2). No journal is kept.</translation>
    </message>
    <message>
        <source>Дневник тренировок записан более новой версией программы. Он сохранён под именем «%1», начат новый дневник.</source>
        <translation>The training journal was written by a newer version of the program. It was kept as &quot;%1&quot;, and a new journal was started.</translation>
    </message>
    <message>
        <source>Файл «%1» не был дневником тренировок этой программы. Он сохранён под именем «%2», начат новый дневник.</source>
        <translation>The file &quot;%1&quot; was not this program&apos;s training journal. It was kept as &quot;%2&quot;, and a new journal was started.</translation>
    </message>
    <message>
        <source>Файл дневника тренировок был повреждён. Он сохранён под именем «%1», начат новый дневник.</source>
        <translation>The training journal file was damaged. It was kept as &quot;%1&quot;, and a new journal was started.</translation>
    </message>
    <message>
        <source>Дневник тренировок недоступен: %1.</source>
        <translation>The training journal is not available: %1.</translation>
    </message>
    <message>
        <source>файла дневника нет</source>
        <translation>there is no journal file</translation>
    </message>
    <message>
        <source>файл не является дневником этой версии программы</source>
        <translation>the file is not a journal of this version of the program</translation>
    </message>
    <message>
        <source>файл дневника не читается, а отложить его не удалось</source>
        <translation>the journal file cannot be read, and it could not be set aside</translation>
    </message>
    <message>
        <source>дневник не открыт</source>
        <translation>the journal is not open</translation>
    </message>
    <message>
        <source>Чтение не записано в дневник: %1.</source>
        <translation>The reading was not recorded in the journal: %1.</translation>
    </message>
    <message>
        <source>Запись не удалена из дневника: %1.</source>
        <translation>The entry was not deleted from the journal: %1.</translation>
    </message>
    <message>
        <source>Упражнение не записано в дневник: %1.</source>
        <translation>The exercise was not recorded in the journal: %1.</translation>
    </message>
    <message>
        <source>размер таблицы должен быть от 3 до 7</source>
        <translation>the table size must be from 3 to 7</translation>
    </message>
    <message>
        <source>Список недавних текстов не обновлён: %1.</source>
        <translation>The list of recent texts was not updated: %1.</translation>
    </message>
    <message>
        <source>Дневник не прочитан: %1.</source>
        <translation>The journal was not read: %1.</translation>
    </message>
    <message>
        <source>Дневник не выгружен: файл «%1» не удалось записать (нет папки, места на диске или прав на запись).</source>
        <translation>The journal was not exported: the file &quot;%1&quot; could not be written (no folder, no disk space or no permission to write).</translation>
    </message>
</context>
<context>
    <name>MainWindowControls</name>
    <message>
        <source> Прочитано%</source>
        <translation> Read %</translation>
    </message>
    <message>
        <source>В начало текста</source>
        <translation>To the start of the text</translation>
    </message>
    <message>
        <source> Задержка</source>
        <translation> Delay</translation>
    </message>
    <message>
        <source>Задержка --&gt; 150</source>
        <translation>Delay --&gt; 150</translation>
    </message>
    <message>
        <source>  Длина</source>
        <translation>  Length</translation>
    </message>
    <message>
        <source>Длина строки --&gt; 10</source>
        <translation>Line length --&gt; 10</translation>
    </message>
    <message>
        <source>  Строки</source>
        <translation>  Lines</translation>
    </message>
    <message>
        <source>Количество строк --&gt; 1</source>
        <translation>Number of lines --&gt; 1</translation>
    </message>
    <message>
        <source>Панель чтения</source>
        <translation>Reading panel</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Start</translation>
    </message>
</context>
<context>
    <name>MainWindowMenus</name>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Загрузить из файла</source>
        <translation>Load from file</translation>
    </message>
    <message>
        <source>Загрузить из буфера</source>
        <translation>Load from clipboard</translation>
    </message>
    <message>
        <source>Сохранить редактор</source>
        <translation>Save editor</translation>
    </message>
    <message>
        <source>Очистить редактор</source>
        <translation>Clear editor</translation>
    </message>
    <message>
        <source>Выход из программы</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>&amp;Вид</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Шрифт</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Фон</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Картинка</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Показать картинку</source>
        <translation>Show picture</translation>
    </message>
    <message>
        <source>Время Скорость</source>
        <translation>Time Speed</translation>
    </message>
    <message>
        <source>Показывать Время и Скорость</source>
        <translation>Show Time and Speed</translation>
    </message>
    <message>
        <source>Время быстрого чтения</source>
        <translation>Speed reading time</translation>
    </message>
    <message>
        <source>Время работы программы</source>
        <translation>Program running time</translation>
    </message>
    <message>
        <source>Скорость чтения в знаках в минуту</source>
        <translation>Reading speed in characters per minute</translation>
    </message>
    <message>
        <source>Скорость чтения в словах в минуту</source>
        <translation>Reading speed in words per minute</translation>
    </message>
    <message>
        <source>Шрифт редактора</source>
        <translation>Editor font</translation>
    </message>
    <message>
        <source>Фон редактора</source>
        <translation>Editor background</translation>
    </message>
    <message>
        <source>Полный экран</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>Восстановить вид</source>
        <translation>Restore view</translation>
    </message>
    <message>
        <source>&amp;Настройки</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>Реагировать на знаки препинания</source>
        <translation>React to punctuation marks</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Без паузы</source>
        <translation>No pause</translation>
    </message>
    <message>
        <source>Малая</source>
        <translation>Short</translation>
    </message>
    <message>
        <source>Большая</source>
        <translation>Long</translation>
    </message>
    <message>
        <source>Умная</source>
        <translation>Smart</translation>
    </message>
    <message>
        <source>Убирать переносы</source>
        <translation>Remove hyphenation</translation>
    </message>
    <message>
        <source>Читать бесконечно</source>
        <translation>Read endlessly</translation>
    </message>
    <message>
        <source>Приостанавливаться при потере активности</source>
        <translation>Pause when the window becomes inactive</translation>
    </message>
    <message>
        <source>Помнить чтение, редактор, музыку</source>
        <translation>Remember reading, editor, music</translation>
    </message>
    <message>
        <source>Восстановить настройки</source>
        <translation>Restore settings</translation>
    </message>
    <message>
        <source>&amp;Показать редактор</source>
        <translation>Show &amp;editor</translation>
    </message>
    <message>
        <source>С&amp;прятать редактор</source>
        <translation>Hide &amp;editor</translation>
    </message>
    <message>
        <source>&amp;Музыка</source>
        <translation>&amp;Music</translation>
    </message>
    <message>
        <source>Выбрать музыкальный файл</source>
        <translation>Choose music file</translation>
    </message>
    <message>
        <source>Начать воспроизведение</source>
        <translation>Start playback</translation>
    </message>
    <message>
        <source>Закончить воспроизведение</source>
        <translation>Stop playback</translation>
    </message>
    <message>
        <source>&amp;О программе</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Стор</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Останавливаться при потере фокуса</source>
        <translation>Stop when focus is lost</translation>
    </message>
    <message>
        <source>Музыка</source>
        <translation>Music</translation>
    </message>
    <message>
        <source>Показать редактор</source>
        <translation>Show editor</translation>
    </message>
    <message>
        <source>Спрятать редактор</source>
        <translation>Hide editor</translation>
    </message>
    <message>
        <source>Окно</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>Выделить все</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Вырезать</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Вставить</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Показывть время и скорость</source>
        <translation>Show time and speed</translation>
    </message>
</context>
<context>
    <name>MusicMenu</name>
    <message>
        <source>Музыкальные файлы|*.avi;*.mov;*.mp?;*.wav;*.mid|Все файлы|*.*;*</source>
        <translation>Music files|*.avi;*.mov;*.mp?;*.wav;*.mid|All files|*.*;*</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>Шрифт</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Цвет...</source>
        <translation>Colour...</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Цвет текста:</source>
        <translation>Text colour:</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>TextSources</name>
    <message>
        <source>Файл «%1» занимает %2 МБ. Загрузка такого большого текста займёт много времени и памяти; её можно будет отменить. Загрузить его?</source>
        <translation>The file &quot;%1&quot; takes %2 MB. Loading so large a text will take much time and memory; it can be cancelled. Load it?</translation>
    </message>
</context>
<context>
    <name>zl::ComprehensionDialog</name>
    <message>
        <source>Проверка понимания</source>
        <translation>Comprehension check</translation>
    </message>
    <message>
        <source>Отметьте слова, которые были в прочитанном отрывке. Половина слов в тексте не встречается.</source>
        <translation>Mark the words that were in the passage you read. Half of the words do not occur in the text.</translation>
    </message>
    <message>
        <source>Готово</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Пропустить</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>%1 — было</source>
        <translation>%1 — was there</translation>
    </message>
    <message>
        <source>%1 — не было</source>
        <translation>%1 — was not there</translation>
    </message>
    <message>
        <source>Понимание: %1 % (верно отмечено %2 из %3, ошибочно %4).</source>
        <translation>Comprehension: %1 % (%2 of %3 marked right, %4 wrongly).</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>zl::ComprehensionMenu</name>
    <message>
        <source>Проверка понимания</source>
        <translation>Comprehension check</translation>
    </message>
    <message>
        <source>После прогона от 100 слов: отметить слова, которые были в тексте</source>
        <translation>After a run of 100 words or more: mark the words that were in the text</translation>
    </message>
    <message>
        <source>Автотемп</source>
        <translation>Auto pace</translation>
    </message>
    <message>
        <source>Задержка короче после двух проверок от 80 %, длиннее после проверки ниже 60 %</source>
        <translation>Shorter delay after two checks of 80 % or more, longer after a check below 60 %</translation>
    </message>
    <message>
        <source>Шаг назад</source>
        <translation>Step back</translation>
    </message>
    <message>
        <source>К началу предложения</source>
        <translation>To the start of the sentence</translation>
    </message>
</context>
<context>
    <name>zl::EditorPanel</name>
    <message>
        <source>Редактор</source>
        <translation>Editor</translation>
    </message>
</context>
<context>
    <name>zl::ExerciseMenu</name>
    <message>
        <source>Таблица Шульте</source>
        <translation>Schulte table</translation>
    </message>
    <message>
        <source>Расширение поля…</source>
        <translation>Field widening…</translation>
    </message>
</context>
<context>
    <name>zl::FileLoadJob</name>
    <message>
        <source>Загрузка «%1»…</source>
        <translation>Loading &quot;%1&quot;…</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>zl::JournalChart</name>
    <message>
        <source>График скорости чтения</source>
        <translation>Reading speed chart</translation>
    </message>
    <message>
        <source>Нет записей за этот период</source>
        <translation>No entries in this period</translation>
    </message>
    <message>
        <source>Записей: %1, дней с записями: %2, с %3 по %4</source>
        <translation>Entries: %1, days with entries: %2, from %3 to %4</translation>
    </message>
    <message>
        <source>зн/мин</source>
        <translation>chars/min</translation>
    </message>
    <message>
        <source>сл/мин</source>
        <translation>words/min</translation>
    </message>
    <message>
        <source>запуск</source>
        <translation>run</translation>
    </message>
    <message>
        <source>медиана за день</source>
        <translation>daily median</translation>
    </message>
</context>
<context>
    <name>zl::JournalRunsModel</name>
    <message>
        <source>малая</source>
        <translation>short</translation>
    </message>
    <message>
        <source>большая</source>
        <translation>long</translation>
    </message>
    <message>
        <source>умная</source>
        <translation>smart</translation>
    </message>
    <message>
        <source>без пауз</source>
        <translation>no pauses</translation>
    </message>
    <message>
        <source>%1–%2</source>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Дата и время</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>Текст</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Прочитано, %</source>
        <translation>Read, %</translation>
    </message>
    <message>
        <source>Знаки</source>
        <translation>Characters</translation>
    </message>
    <message>
        <source>Слова</source>
        <translation>Words</translation>
    </message>
    <message>
        <source>Время чтения</source>
        <translation>Reading time</translation>
    </message>
    <message>
        <source>Скорость, зн/мин</source>
        <translation>Speed, chars/min</translation>
    </message>
    <message>
        <source>Скорость, сл/мин</source>
        <translation>Speed, words/min</translation>
    </message>
    <message>
        <source>Задержка, мс</source>
        <translation>Delay, ms</translation>
    </message>
    <message>
        <source>Строки</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>Длина</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Полный экран</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>Понимание, %</source>
        <translation>Comprehension, %</translation>
    </message>
    <message>
        <source>Эфф. скорость, зн/мин</source>
        <translation>Eff. speed, chars/min</translation>
    </message>
    <message>
        <source>Эфф. скорость, сл/мин</source>
        <translation>Eff. speed, words/min</translation>
    </message>
    <message>
        <source>Шагов назад на 1000 слов</source>
        <translation>Steps back per 1000 words</translation>
    </message>
</context>
<context>
    <name>zl::JournalWindow</name>
    <message>
        <source>дней</source>
        <translation>days</translation>
    </message>
    <message>
        <source>день</source>
        <translation>day</translation>
    </message>
    <message>
        <source>дня</source>
        <translation>days</translation>
    </message>
    <message>
        <source>зн/мин</source>
        <translation>chars/min</translation>
    </message>
    <message>
        <source>сл/мин</source>
        <translation>words/min</translation>
    </message>
    <message>
        <source>Дневник тренировок</source>
        <translation>Training journal</translation>
    </message>
    <message>
        <source>Лучший результат</source>
        <translation>Best result</translation>
    </message>
    <message>
        <source>Динамика</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>Сообщение дневника</source>
        <translation>Journal message</translation>
    </message>
    <message>
        <source>Период</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>30 дней</source>
        <translation>30 days</translation>
    </message>
    <message>
        <source>90 дней</source>
        <translation>90 days</translation>
    </message>
    <message>
        <source>Год</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Всё время</source>
        <translation>All time</translation>
    </message>
    <message>
        <source>&amp;Период:</source>
        <translation>&amp;Period:</translation>
    </message>
    <message>
        <source>Единицы скорости</source>
        <translation>Speed units</translation>
    </message>
    <message>
        <source>&amp;Скорость в:</source>
        <translation>&amp;Speed in:</translation>
    </message>
    <message>
        <source>Записи тренировок</source>
        <translation>Training entries</translation>
    </message>
    <message>
        <source>&amp;Удалить запись</source>
        <translation>&amp;Delete entry</translation>
    </message>
    <message>
        <source>Удалить запись</source>
        <translation>Delete entry</translation>
    </message>
    <message>
        <source>&amp;Экспорт в CSV…</source>
        <translation>&amp;Export to CSV…</translation>
    </message>
    <message>
        <source>Экспорт в CSV</source>
        <translation>Export to CSV</translation>
    </message>
    <message>
        <source>&amp;Закрыть</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>за 30 дней</source>
        <translation>over 30 days</translation>
    </message>
    <message>
        <source>за 90 дней</source>
        <translation>over 90 days</translation>
    </message>
    <message>
        <source>за год</source>
        <translation>over a year</translation>
    </message>
    <message>
        <source>за %1 %2</source>
        <translation>over %1 %2</translation>
    </message>
    <message>
        <source>Лучший результат: %1 %2 (%3)</source>
        <translation>Best result: %1 %2 (%3)</translation>
    </message>
    <message>
        <source>Лучший результат: нет записей за этот период</source>
        <translation>Best result: no entries in this period</translation>
    </message>
    <message>
        <source>Динамика: %1%2 % %3</source>
        <translation>Trend: %1%2 % %3</translation>
    </message>
    <message>
        <source>Динамика: нужны записи хотя бы за два дня</source>
        <translation>Trend: entries of at least two days are needed</translation>
    </message>
    <message>
        <source>Динамика: неизвестна</source>
        <translation>Trend: unknown</translation>
    </message>
    <message>
        <source>Удалить запись от %1 (скорость %2 %3)?</source>
        <translation>Delete the entry of %1 (speed %2 %3)?</translation>
    </message>
    <message>
        <source>Дневник тренировок.csv</source>
        <translation>Training journal.csv</translation>
    </message>
    <message>
        <source>Таблица CSV|*.csv</source>
        <translation>CSV table|*.csv</translation>
    </message>
    <message>
        <source>Записей выгружено в CSV: %1 (%2).</source>
        <translation>Entries exported to CSV: %1 (%2).</translation>
    </message>
    <message>
        <source>Показатель</source>
        <translation>Measure</translation>
    </message>
    <message>
        <source>скорость</source>
        <translation>speed</translation>
    </message>
    <message>
        <source>эффективная скорость</source>
        <translation>effective speed</translation>
    </message>
    <message>
        <source>Эффективная скорость: скорость × понимание (прогоны с проверкой)</source>
        <translation>Effective speed: speed × comprehension (runs with a check)</translation>
    </message>
    <message>
        <source>&amp;График:</source>
        <translation>&amp;Chart:</translation>
    </message>
    <message>
        <source>&amp;Чтение</source>
        <translation>&amp;Reading</translation>
    </message>
    <message>
        <source>Таблицы &amp;Шульте</source>
        <translation>&amp;Schulte tables</translation>
    </message>
    <message>
        <source>Лучшая эффективная скорость: %1 %2 (%3)</source>
        <translation>Best effective speed: %1 %2 (%3)</translation>
    </message>
    <message>
        <source>Лучшая эффективная скорость: нет прогонов с проверкой за этот период</source>
        <translation>Best effective speed: no runs with a check in this period</translation>
    </message>
    <message>
        <source>день</source>
        <comment>after 21, 31, 41, …</comment>
        <translation>days</translation>
    </message>
    <message>
        <source>Удалить раунд от %1 (таблица %2 × %2, %3 с)?</source>
        <translation>Delete the round of %1 (table %2 × %2, %3 s)?</translation>
    </message>
    <message>
        <source>Таблицы Шульте.csv</source>
        <translation>Schulte tables.csv</translation>
    </message>
    <message>
        <source>Раундов выгружено в CSV: %1 (%2).</source>
        <translation>Rounds exported to CSV: %1 (%2).</translation>
    </message>
</context>
<context>
    <name>zl::LanguageMenu</name>
    <message>
        <source>Язык интерфейса</source>
        <translation>Interface language</translation>
    </message>
    <message>
        <source>Как в системе</source>
        <translation>As in the system</translation>
    </message>
    <message>
        <source>Выбор языка не сохранён: файл «Trainer.ini» не удалось записать.</source>
        <translation>The language choice was not saved: the file &quot;Trainer.ini&quot; could not be written.</translation>
    </message>
    <message>
        <source>Язык интерфейса сменится при следующем запуске программы.</source>
        <translation>The interface language will change the next time the program starts.</translation>
    </message>
</context>
<context>
    <name>zl::MusicControl</name>
    <message>
        <source>Не удалось открыть файл. Возможно расширение его имени не соответствует формату, в котором он сохранен.</source>
        <translation>Could not open the file. Perhaps its file name extension does not match the format it is saved in.</translation>
    </message>
</context>
<context>
    <name>zl::SchulteChart</name>
    <message>
        <source>График времени таблиц Шульте</source>
        <translation>Schulte table time chart</translation>
    </message>
    <message>
        <source>Раундов таблицы Шульте пока нет.</source>
        <translation>No Schulte table rounds yet.</translation>
    </message>
    <message>
        <source>%1 × %1</source>
        <translation>%1 × %1</translation>
    </message>
    <message>
        <source>линия — лучшее за день, пунктир — медиана, с</source>
        <translation>line — best of the day, dashes — median, s</translation>
    </message>
</context>
<context>
    <name>zl::SchulteJournalView</name>
    <message>
        <source>Раунды таблиц Шульте</source>
        <translation>Schulte table rounds</translation>
    </message>
    <message>
        <source>Когда</source>
        <translation>When</translation>
    </message>
    <message>
        <source>Таблица</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Символы</source>
        <translation>Symbols</translation>
    </message>
    <message>
        <source>Время, с</source>
        <translation>Time, s</translation>
    </message>
    <message>
        <source>Ошибки</source>
        <translation>Errors</translation>
    </message>
    <message>
        <source>%1 × %1</source>
        <translation>%1 × %1</translation>
    </message>
    <message>
        <source>цифры</source>
        <translation>digits</translation>
    </message>
    <message>
        <source>буквы</source>
        <translation>letters</translation>
    </message>
</context>
<context>
    <name>zl::SchulteWindow</name>
    <message>
        <source>%1 с</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 × %1</source>
        <translation>%1 × %1</translation>
    </message>
    <message>
        <source>Таблица Шульте</source>
        <translation>Schulte table</translation>
    </message>
    <message>
        <source>Размер таблицы</source>
        <translation>Table size</translation>
    </message>
    <message>
        <source>&amp;Размер:</source>
        <translation>Si&amp;ze:</translation>
    </message>
    <message>
        <source>Символы</source>
        <translation>Symbols</translation>
    </message>
    <message>
        <source>Цифры</source>
        <translation>Digits</translation>
    </message>
    <message>
        <source>Буквы (до 5 × 5)</source>
        <translation>Letters (up to 5 × 5)</translation>
    </message>
    <message>
        <source>&amp;Символы:</source>
        <translation>S&amp;ymbols:</translation>
    </message>
    <message>
        <source>&amp;Новая таблица</source>
        <translation>&amp;New table</translation>
    </message>
    <message>
        <source>Новая таблица</source>
        <translation>New table</translation>
    </message>
    <message>
        <source>Таблица</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Пауза: программа не активна. Время остановлено; вернитесь в программу, чтобы продолжить.</source>
        <translation>Paused: the program is not active. The time is stopped; return to the program to go on.</translation>
    </message>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Смотрите в центр, на точку, и находите символы по порядку: щелчком или набором на клавиатуре. F3 — во весь экран.</source>
        <translation>Look at the dot in the centre and find the symbols in order: by clicking or by typing. F3 — full screen.</translation>
    </message>
    <message>
        <source>Найдено: %1 из %2. Ошибок: %3.</source>
        <translation>Found: %1 of %2. Errors: %3.</translation>
    </message>
    <message>
        <source>Набрано: %1</source>
        <translation>Typed: %1</translation>
    </message>
    <message>
        <source>Время: %1. Ошибок: %2.</source>
        <translation>Time: %1. Errors: %2.</translation>
    </message>
    <message>
        <source>Лучшее время для %1: %2.</source>
        <translation>Best time for %1: %2.</translation>
    </message>
    <message>
        <source>Enter — новая таблица.</source>
        <translation>Enter — new table.</translation>
    </message>
</context>
<context>
    <name>zl::StatusStrip</name>
    <message>
        <source>Время и скорость</source>
        <translation>Time and speed</translation>
    </message>
    <message>
        <source>  Скорость чтения в знаках в минуту</source>
        <translation>  Speed in characters per minute</translation>
    </message>
    <message>
        <source>Переключить на скорость в словах в минуту</source>
        <translation>Switch to speed in words per minute</translation>
    </message>
    <message>
        <source>  Скорость чтения в словах в минуту</source>
        <translation>  Speed in words per minute</translation>
    </message>
    <message>
        <source>Переключить на скорость в знаках в минуту</source>
        <translation>Switch to speed in characters per minute</translation>
    </message>
    <message>
        <source>Установить вермя работы --&gt; 0</source>
        <translation>Set running time --&gt; 0</translation>
    </message>
    <message>
        <source>Установить время чтения --&gt; 0</source>
        <translation>Set reading time --&gt; 0</translation>
    </message>
    <message>
        <source>Скорость чтения в знаках в минуту</source>
        <translation>Reading speed in characters per minute</translation>
    </message>
    <message>
        <source>Скорость чтения в словах в минуту</source>
        <translation>Reading speed in words per minute</translation>
    </message>
    <message>
        <source>Время работы программы</source>
        <translation>Program running time</translation>
    </message>
    <message>
        <source>Время быстрого чтения</source>
        <translation>Speed reading time</translation>
    </message>
</context>
<context>
    <name>zl::TForm2</name>
    <message>
        <source>Панель чтения</source>
        <translation>Reading panel</translation>
    </message>
</context>
<context>
    <name>zl::TForm3</name>
    <message>
        <source>Программа для быстрого чтения
Зорколист 2</source>
        <translation>Speed reading program
Zorkolist 2</translation>
    </message>
</context>
<context>
    <name>zl::TForm4</name>
    <message>
        <source>О работе с Зорколистом 2.1</source>
        <translation>Working with Zorkolist 2.1</translation>
    </message>
    <message>
        <source>Выделить все </source>
        <translation>Select all </translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Вернуться</source>
        <translation>Go back</translation>
    </message>
</context>
<context>
    <name>zl::TUpDown</name>
    <message>
        <source>Больше</source>
        <translation>More</translation>
    </message>
    <message>
        <source>Меньше</source>
        <translation>Less</translation>
    </message>
</context>
<context>
    <name>zl::TextCommands</name>
    <message>
        <source>Текстовые файлы txt, rtf, doc, html, htm|*.txt;*.rtf;*.doc;*.htm;*.html|Все файлы |*.*;*</source>
        <translation>Text files txt, rtf, doc, html, htm|*.txt;*.rtf;*.doc;*.htm;*.html|All files |*.*;*</translation>
    </message>
    <message>
        <source>Текстовые файлы txt, rtf, doc, html, htm|*.txt;*.rtf;*.doc;*.htm;*.html|Книги fb2, epub, pdf|*.fb2;*.fb2.zip;*.fbz;*.epub;*.pdf;*.zip|Все файлы |*.*;*</source>
        <translation>Text files txt, rtf, doc, html, htm|*.txt;*.rtf;*.doc;*.htm;*.html|Books fb2, epub, pdf|*.fb2;*.fb2.zip;*.fbz;*.epub;*.pdf;*.zip|All files |*.*;*</translation>
    </message>
    <message>
        <source>Не удалось сохранить редактор! Возможно диск защищен от записи.</source>
        <translation>Could not save the editor! Perhaps the disk is write-protected.</translation>
    </message>
    <message>
        <source>Файл не найден: %1</source>
        <translation>File not found: %1</translation>
    </message>
</context>
<context>
    <name>zl::TextLoader</name>
    <message>
        <source>Не удалось открыть файл. Возможно на компьютере не установлен LibreOffice. Попробуйте работать с файлами *.txt</source>
        <translation>Could not open the file. Perhaps LibreOffice is not installed on this computer. Try working with *.txt files</translation>
    </message>
</context>
<context>
    <name>zl::TrainingController</name>
    <message>
        <source>Проверка понимания не составлена: нет списка слов языка текста или в тексте слишком мало разных слов.</source>
        <translation>No comprehension check was made: there is no word list for the text&apos;s language, or the text has too few different words.</translation>
    </message>
    <message>
        <source>Автотемп: задержка короче, %1 → %2 мс</source>
        <translation>Auto pace: shorter delay, %1 → %2 ms</translation>
    </message>
    <message>
        <source>Автотемп: задержка длиннее, %1 → %2 мс</source>
        <translation>Auto pace: longer delay, %1 → %2 ms</translation>
    </message>
    <message>
        <source>Настройка действует, но не сохранена: файл «Trainer.ini» не удалось записать.</source>
        <translation>The setting is in effect but not kept: the file &quot;Trainer.ini&quot; could not be written.</translation>
    </message>
</context>
<context>
    <name>zl::TrainingMenu</name>
    <message>
        <source>&amp;Тренировка</source>
        <translation>&amp;Training</translation>
    </message>
    <message>
        <source>Дневник тренировок</source>
        <translation>Training journal</translation>
    </message>
    <message>
        <source>Недавние тексты</source>
        <translation>Recent texts</translation>
    </message>
    <message>
        <source>Дневник тренировок недоступен.</source>
        <translation>The training journal is not available.</translation>
    </message>
    <message>
        <source>(нет текстов)</source>
        <translation>(no texts)</translation>
    </message>
    <message>
        <source>%1 — %2 %</source>
        <translation>%1 — %2 %</translation>
    </message>
</context>
<context>
    <name>zl::WideningDialog</name>
    <message>
        <source>Расширение поля</source>
        <translation>Field widening</translation>
    </message>
    <message>
        <source>Начальная длина</source>
        <translation>Starting length</translation>
    </message>
    <message>
        <source>Прибавка</source>
        <translation>Increase</translation>
    </message>
    <message>
        <source>Порций на каждой длине</source>
        <translation>Chunks at each length</translation>
    </message>
    <message>
        <source>Предельная длина</source>
        <translation>Final length</translation>
    </message>
    <message>
        <source> зн.</source>
        <translation> chars</translation>
    </message>
    <message>
        <source>Длина порции растёт от начальной до предельной: после каждых N порций к ней прибавляется заданное число знаков. Прогон заканчивается на предельной длине или в конце текста.</source>
        <translation>The chunk length grows from the starting length to the final one: after every N chunks the given number of characters is added to it. The run ends at the final length or at the end of the text.</translation>
    </message>
    <message>
        <source>Начать</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Начальная длина:</source>
        <translation>&amp;Starting length:</translation>
    </message>
    <message>
        <source>&amp;Прибавлять:</source>
        <translation>&amp;Add:</translation>
    </message>
    <message>
        <source>&amp;Каждые … порций:</source>
        <translation>&amp;Every … chunks:</translation>
    </message>
    <message>
        <source>П&amp;редельная длина:</source>
        <translation>&amp;Final length:</translation>
    </message>
    <message>
        <source>Начальная длина должна быть меньше предельной.</source>
        <translation>The starting length must be less than the final length.</translation>
    </message>
</context>
</TS>
