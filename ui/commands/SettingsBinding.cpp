// SettingsBinding: copying between the main window's controls and a settings record.
#include "ui/commands/SettingsBinding.h"

#include "settings/TSettingsRec.h"
#include "ui/panels/ReadingSources.h"
#include "ui/widgets/FontRecords.h"
#include "ui/widgets/TPanel.h"
#include "ui/widgets/TUpDown.h"
#include "ui/widgets/WindowPlacement.h"

#include <QAction>
#include <QTextDocument>
#include <QTextEdit>

namespace zl {

namespace {

// Where a window goes whose stored place is on no screen.
constexpr QPoint kDefaultPlace(19, 22);

} // namespace

// Copies state both ways between a settings record and the window's widgets. capture fills the
// record from the widgets and from the values its caller passes in; the apply methods set the
// widgets from a record, one group at a time, so the caller picks the order. The reading options
// run through one table, and a row's index also selects its entry in controls_.options.
// applyOptions only ticks menu items: the option values change through the connections that
// bindOptions makes, so those must exist first.
SettingsBinding::SettingsBinding(Controls controls) : controls_(std::move(controls))
{
    // The loops below index options by table row without a check of their own, so the sizes must
    // match. Q_ASSERT tests this in debug builds only.
    Q_ASSERT(controls_.options.size() == optionBindings().size());
}

void SettingsBinding::capture(TSettingsRec& rec, const WindowValues& values,
                              const ReadingOptionsValue& options) const
{
    const Controls& c = controls_;
    rec.setPanelFont(
        fontRecord({c.readingPanel->font(), c.readingPanel->palette().color(QPalette::WindowText),
                    values.readingFontPitch}));
    // A QFont carries no colour, so the colour comes from the caller's values while the font
    // itself is read from the editor.
    rec.setEditFont(
        fontRecord({c.editor->font(), values.editorFont.color, values.editorFont.pitch}));
    rec.setMaximized(values.maximized);
    // While the window is maximized the record's earlier bounds stay untouched, so it still knows
    // the size and place of the normal window.
    if (!values.maximized) {
        rec.setWinTop(values.outer.y());
        rec.setWinLeft(values.outer.x());
        rec.setWinWidth(values.outer.width());
        rec.setWinHeight(values.outer.height());
    }
    // Each row holds pointers to members: a setter of the record and the matching bool in the
    // options. A further option needs a row in the table and an entry at the same index in
    // controls_.options, but no code here.
    for (const OptionBinding& option : optionBindings())
        (rec.*option.set)(options.*option.value);
    rec.setPanelColor(storedColor(c.readingPanel->color()));
    rec.setEditColor(storedColor(c.editor->palette().color(QPalette::Base)));
    rec.setShowPicture(c.showPicture->isChecked());
    rec.setShowTimeAndSpeed(c.showTimeAndSpeed->isChecked());
    rec.setShowTimeOfReading(c.showTimeOfReading->isChecked());
    rec.setShowTimeOfWork(c.showTimeOfWork->isChecked());
    rec.setShowSpeedInWords(c.showSpeedInWords->isChecked());
    rec.setShowSpeedInSigns(c.showSpeedInSigns->isChecked());
    rec.setSavedLine(values.line);
    rec.setDelayPos(c.delay->position());
    rec.setLengthPos(c.length->position());
    rec.setLinesPos(c.lines->position());
}

SettingsBinding::View SettingsBinding::applyView(const TSettingsRec& rec) const
{
    const Controls& c = controls_;
    View view{fontChoice(rec.PanelFont()), fontChoice(rec.EditFont()),
              recordColor(rec.PanelColor(), Qt::black)};
    c.editor->setFont(view.editorFont.font);
    c.editor->document()->setDefaultFont(view.editorFont.font);
    c.readingPanel->setColor(view.panelColor);
    // The palette is copied, changed in one role and set back, so the editor's other colours stay
    // as they were.
    QPalette p = c.editor->palette();
    p.setColor(QPalette::Base, recordColor(rec.EditColor(), QColor(0xC0, 0xC0, 0xC0)));
    c.editor->setPalette(p);

    c.showPicture->setChecked(rec.ShowPicture());
    c.showTimeAndSpeed->setChecked(rec.ShowTimeAndSpeed());
    c.showTimeOfReading->setChecked(rec.ShowTimeOfReading());
    c.showTimeOfWork->setChecked(rec.ShowTimeOfWork());
    c.showSpeedInWords->setChecked(rec.ShowSpeedInWords());
    c.showSpeedInSigns->setChecked(rec.ShowSpeedInSigns());
    return view;
}

void SettingsBinding::applyOptions(const TSettingsRec& rec) const
{
    const std::span<const OptionBinding> table = optionBindings();
    // setChecked emits toggled only when the state really changes. That is enough for the bound
    // values, because bindOptions copies each item's state before it connects.
    for (std::size_t i = 0; i < table.size(); ++i)
        controls_.options[i].menuItem->setChecked((rec.*table[i].get)());
}

int SettingsBinding::savedLine(const TSettingsRec& rec, int lineCount)
{
    return lineCount > 0 ? rec.SavedLine() : 0;
}

void SettingsBinding::applySpinners(const TSettingsRec& rec, int percent) const
{
    // The position has no field of its own among the stored spinner values: the caller works it
    // out from the saved line and the present text.
    controls_.position->setPosition(percent);
    controls_.delay->setPosition(TSettingsRec::lowSigned16(rec.DelayPos()));
    controls_.length->setPosition(TSettingsRec::lowSigned16(rec.LengthPos()));
    controls_.lines->setPosition(TSettingsRec::lowSigned16(rec.LinesPos()));
}

QRect SettingsBinding::windowBounds(const TSettingsRec& rec, const QList<QRect>& workAreas)
{
    // Any bounds the file holds end up on a screen, at a size the screen can show; a place
    // left on a screen that is gone falls back to the default one.
    return fitToScreens({rec.WinLeft(), rec.WinTop(), rec.WinWidth(), rec.WinHeight()}, workAreas,
                        minimumOuterSize, kDefaultPlace);
}

// The connections keep a reference to options, so options must live as long as context, whose
// destruction ends them.
void SettingsBinding::bindOptions(ReadingOptionsValue& options, QObject* context) const
{
    const std::span<const OptionBinding> table = optionBindings();
    for (std::size_t i = 0; i < table.size(); ++i) {
        QAction* item = controls_.options[i].menuItem;
        bool ReadingOptionsValue::*value = table[i].value;
        // The present state is copied before connecting, since toggled reports later changes only
        // and an item that is already ticked would otherwise go unnoticed.
        options.*value = item->isChecked();
        QObject::connect(item, &QAction::toggled, context,
                         [&options, value](bool on) { options.*value = on; });
    }
    // This is a single copy. Later moves of the length spinner do not reach ChunkLength through
    // this binding.
    options.ChunkLength = controls_.length->position();
}

void SettingsBinding::mirrorOptionsToPopup(const ReadingOptionsValue& options) const
{
    const std::span<const OptionBinding> table = optionBindings();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Options without a popup twin have a null popupItem and are skipped.
        if (QAction* twin = controls_.options[i].popupItem)
            twin->setChecked(options.*table[i].value);
    }
}

} // namespace zl
