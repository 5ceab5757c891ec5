/*
 * Shows a modal text box with a row of caller-defined buttons and returns the answer of the one
 * chosen. Each button ends the dialog with its own number through done, and dismissing the box
 * gives the escape answer instead. show_message_dialog builds the box, sizes and centres it, runs
 * it, and then gives activation back to the window that had it.
 */
#include "qt/message_dialog.h"

#include "qt/alert_role.h"
#include "qt/application_title.h"
#include "qt/screen_placement.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vorlith {

namespace {

class MessageDialog final : public QDialog {
public:
    MessageDialog(const QString& text, const std::vector<DialogButton>& buttons, int escape_answer, std::size_t focused)
        : QDialog(QApplication::activeWindow()), escape_answer_(escape_answer) {
        mark_as_alert(*this);
        setWindowTitle(application_title());

        auto* label = new QLabel(this);
        label->setObjectName("text");
        // Plain text keeps characters such as < in a message from being read as markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        QString shown = text;
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        label->setText(shown);
        label->setFixedWidth(wrap_width(*label, shown));
        // A screen reader announces the box by its title and reads this with it.
        setAccessibleDescription(shown);

        auto* row = new QHBoxLayout;
        row->addStretch();
        int button_width = 0;
        for (const DialogButton& button : buttons) {
            auto* push = new QPushButton(button.caption, this);
            push->setAutoDefault(true);
            // The answer is captured by value, so the handler does not depend on the caller's
            // button list.
            connect(push, &QPushButton::clicked, this, [this, answer = button.answer] { done(answer); });
            row->addWidget(push);
            buttons_.push_back(push);
            button_width = std::max(button_width, push->sizeHint().width());
        }
        // A second pass is needed because the widest button is known only after all have been
        // made.
        for (QPushButton* push : buttons_)
            push->setFixedWidth(button_width);
        row->addStretch();

        auto* column = new QVBoxLayout(this);
        // The dialog keeps to the size its layout asks for, so the user cannot resize it.
        column->setSizeConstraint(QLayout::SetFixedSize);
        column->addWidget(label);
        column->addSpacing(label->fontMetrics().height() / 2);
        column->addLayout(row);

        // An index past the last button sets no focus here and leaves the choice to Qt.
        if (focused < buttons_.size())
            buttons_[focused]->setFocus();
    }

    // QDialog sends both Esc and the close box here, so the two give the same answer.
    void reject() override { done(escape_answer_); }

protected:
    // A button's letter answers also without Alt; with Alt it reaches the button as its shortcut.
    void keyPressEvent(QKeyEvent* event) override {
        // Shift is masked out, so a capital letter answers too, while Ctrl or Alt combinations go
        // on to QDialog.
        if ((event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
            for (QPushButton* push : buttons_) {
                // For a caption "&Yes" the mnemonic is Alt+Y; only its key, Y, is compared. A
                // caption without a mnemonic is skipped.
                const QKeySequence mnemonic = QKeySequence::mnemonic(push->text());
                if (!mnemonic.isEmpty() && mnemonic[0].key() == event->key()) {
                    push->click();
                    return;
                }
            }
        }
        QDialog::keyPressEvent(event);
    }

private:
    // As wide as the longest line, but no wider than half the screen.
    static int wrap_width(const QLabel& label, const QString& text) {
        int longest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            longest = std::max(longest, label.fontMetrics().horizontalAdvance(line) + 1);
        // With a longest line of 300 pixels on a screen 1920 wide, min(301, 960) gives 301; a line
        // of 1500 is held to 960 and wraps.
        return std::min(longest, screen_width() / 2);
    }

    int escape_answer_;
    std::vector<QPushButton*> buttons_;
};

} // namespace

int show_message_dialog(const QString& text, const std::vector<DialogButton>& buttons, int escape_answer,
                        std::size_t focused) {
    // The window may be destroyed while exec serves events; the QPointer then reads as null.
    const QPointer<QWidget> was_active = QApplication::activeWindow();
    MessageDialog dialog(text, buttons, escape_answer, focused);
    // The size must be settled before centring, which depends on it.
    dialog.adjustSize();
    centre_on_screen(dialog);
    const int answer = dialog.exec();
    if (was_active && was_active->isVisible())
        was_active->activateWindow();
    return answer;
}

} // namespace vorlith
