#pragma once

#include <QObject>

class QWidget;

namespace vorlith {

// The exit event of an edit field: `exited` is emitted when the input focus moves from the field
// to another control of the same window by Tab, Shift+Tab or a mouse press. A mouse press moves
// the focus before the pressed control sees the press, so a button's click comes after the
// handler; when the handler showed a box that took the mouse release, the press ends without a
// click. Focus taken by a menu, a popup, another window, an accelerator or the closing window
// emits nothing, and neither does a text set by the program. A field that Tab or Shift+Tab enters
// has its text selected, also when the handler showed a box meanwhile.
class ExitEvent final : public QObject {
    Q_OBJECT
public:
    // Watches `field` for as long as the field lives.
    explicit ExitEvent(QWidget* field);

signals:
    void exited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace vorlith
