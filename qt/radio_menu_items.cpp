/*
 * Makes the items of an exclusive, checkable menu group appear as radio buttons to assistive
 * technology. A factory installed with Qt answers for a QAction that belongs to such a group and
 * is shown in a QMenu, and returns null otherwise, so that Qt can look elsewhere. The interface it
 * makes keeps no copy of name, state or place: it reads them from the menu and action at each
 * call. A press ends in the action's own trigger, so whatever is connected to that signal runs.
 */
#include "qt/radio_menu_items.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPointer>

namespace vorlith {

namespace {

// A caption as it is read: without the "&" that marks the accelerator ("&&" is one "&").
QString without_accelerator_marks(const QString& caption) {
    QString read;
    // "&Recovery" reads "Recovery" and "A&&B" reads "A&B". The character after a mark is appended
    // untested, which keeps the second "&" of a pair; a lone "&" at the end stays.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        read += caption[i];
    }
    return read;
}

// One item of such a menu, as a screen reader has it.
class RadioMenuItem final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The handler captures the action, not this object, so it stays valid if the interface is
    // deleted first, and it goes with the action.
    RadioMenuItem(QMenu* menu, QAction* action) : menu_(menu), action_(action) {
        // A choice made while a screen reader listens is heard at once.
        QObject::connect(action, &QAction::toggled, action, [action] {
            QAccessible::State changed;
            // The event's state names the bits that changed, not their new values, so this is true
            // for the item losing its check as well.
            changed.checked = true;
            QAccessibleStateChangeEvent event(action, changed);
            QAccessible::updateAccessibility(&event);
        });
    }

    // Both guarded pointers turn null when their object is destroyed, which ends the interface's
    // validity.
    bool isValid() const override { return menu_ && action_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text which) const override {
        return which == QAccessible::Name ? without_accelerator_marks(action_->text()) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const QRect place = menu_->actionGeometry(action_);
        // actionGeometry counts from the menu's corner, while accessibility wants screen
        // coordinates.
        return {menu_->mapToGlobal(place.topLeft()), place.size()};
    }
    QAccessible::Role role() const override { return QAccessible::RadioButton; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.checkable = true;
        state.checked = action_->isChecked();
        state.focusable = true;
        // The active action stands for the focus, since actions are not widgets and cannot hold
        // it.
        state.focused = menu_->isVisible() && menu_->activeAction() == action_;
        state.disabled = !action_->isEnabled();
        state.invisible = !menu_->isVisible() || !action_->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast picks the right base: with two bases, the action part has another address than
        // the object itself.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name != pressAction() || !action_->isEnabled())
            return;
        // Hidden first, so that the menu is gone before the handlers of the choice run.
        menu_->hide();
        action_->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QMenu> menu_;
    QPointer<QAction> action_;
};

// The menu that shows `action`, when it is one of an exclusive group of checkable actions.
QMenu* radio_menu_of(QAction* action) {
    if (!action || !action->isCheckable() || !action->actionGroup() || !action->actionGroup()->isExclusive())
        return nullptr;
    for (QObject* shown_in : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(shown_in))
            return menu;
    return nullptr;
}

QAccessibleInterface* radio_menu_item(const QString& class_name, QObject* object) {
    if (class_name != QLatin1String("QAction"))
        return nullptr;
    auto* action = qobject_cast<QAction*>(object);
    QMenu* menu = radio_menu_of(action);
    // Qt's accessibility cache takes over the new interface and deletes it.
    return menu ? new RadioMenuItem(menu, action) : nullptr;
}

} // namespace

void expose_radio_menu_items() {
    static const bool installed = [] {
        QAccessible::installFactory(radio_menu_item);
        return true;
    }();
    (void)installed;
}

} // namespace vorlith
