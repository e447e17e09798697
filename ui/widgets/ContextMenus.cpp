// ContextMenus: the context menu each control opens, and the hidden items' keys.
#include "ui/widgets/ContextMenus.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace zl::ContextMenus {

namespace {

// Kept on the objects themselves, so an entry goes with its control or item.
constexpr char kMenuProperty[] = "zlContextMenu";
constexpr char kDisabledProperty[] = "zlHiddenItemDisabled";

} // namespace

void attach(QWidget* widget, QMenu* menu)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    widget->setProperty(kMenuProperty, QVariant::fromValue(QPointer<QMenu>(menu)));
    QObject::connect(widget, &QWidget::customContextMenuRequested, menu,
                     [widget, menu](const QPoint& pos) { menu->popup(widget->mapToGlobal(pos)); });
}

QMenu* of(const QWidget* widget)
{
    return widget->property(kMenuProperty).value<QPointer<QMenu>>();
}

void setHiddenItemEnabled(QAction* item, bool enabled)
{
    item->setEnabled(enabled);
    item->setProperty(kDisabledProperty, !enabled);
}

bool takesKeys(const QAction* item)
{
    return item->isVisible() ? item->isEnabled() : !item->property(kDisabledProperty).toBool();
}

} // namespace zl::ContextMenus
