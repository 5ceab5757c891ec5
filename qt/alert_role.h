#pragma once

class QWidget;

namespace vorlith {

// Screen readers are told of a message box as an alert rather than a plain dialog, so that they
// read its message as soon as it is shown, as they do for the system's own message boxes.

// tell_message_boxes_as_alerts: from now on, every QMessageBox (the error box) is an alert. Call
// before the box is made: making it may already make its accessible object.
void tell_message_boxes_as_alerts();

// mark_as_alert: `box`, a dialog of the program's own (a notice, a failure prompt), is an alert.
// Call before its caption is set, for the same reason.
void mark_as_alert(QWidget& box);

} // namespace vorlith
