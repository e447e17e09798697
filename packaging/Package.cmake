# The Debian package, built by `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME zorkolist)
set(CPACK_PACKAGE_VENDOR "Zorkolist")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Seed b18e57be maintainers <maintainers@users.noreply.c-seed-b18e57be.example>"
    CACHE STRING "The package's maintainer, as \"Name <address>\"")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://zorkolist.ru/)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Documents other than text, RTF, HTML and books go through LibreOffice; music plays through
# GStreamer's plug-ins. Without them the program runs and says what it cannot do.
# Qt's Russian texts, the fonts the reading panel substitutes and the word lists the
# comprehension check draws its words from are recommended as well.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libreoffice-writer-nogui | libreoffice-writer, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-libav, qt6-translations-l10n, fonts-urw-base35, fonts-liberation2, hunspell-ru, wamerican-small")
# The first line is the synopsis; an empty line separates paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[speed reading trainer
Zorkolist trains fast reading: a text or a book (plain text in any common
Russian encoding, RTF, HTML, FB2, EPUB, PDF; DOC, DOCX and ODT through
LibreOffice) flashes in short chunks of whole words in large type, one to
nine lines at a time, with a set delay. Punctuation and capital letters add
pauses; the status bar shows the reading time and speed. Each run is kept
in a training journal. The interface is in Russian and English.

Зорколист — тренажёр быстрого чтения: текст или книга показывается
короткими порциями из целых слов крупным шрифтом, от одной до девяти строк
за раз, с заданной задержкой. Знаки препинания и заглавные буквы добавляют
паузы, строка состояния показывает время и скорость чтения.]=])

include(CPack)
