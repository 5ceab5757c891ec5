#pragma once

#include <functional>

#include <windows.h>

namespace vorlith::win32 {

// key_message: the message that a message loop sends to the top-level window of a key press
// before anything else sees it, with the MSG as its LPARAM; a window that answers non-zero has
// dealt with the key (Tab between its controls, its accelerators).
UINT key_message();

// dispatch: hands `message` to its window; a key press first to its top-level window as above,
// then, in a dialog box, to the dialog manager (Tab, Enter, Esc, accelerator letters).
void dispatch(MSG& message);

// run_modal_loop: takes and dispatches the thread's messages until `ended()` is true. When the
// application is told to end meanwhile (WM_QUIT), the request is put back for the loops outside
// and false is given back.
bool run_modal_loop(const std::function<bool()>& ended);

// run_message_loop: the program's own loop, until the application is told to end; gives the exit
// code of that request.
int run_message_loop();

} // namespace vorlith::win32
