#pragma once

namespace vorlith {

// expose_radio_menu_items: from now on, screen readers meet the items of a menu whose actions form
// one exclusive group of checkable actions (the split window's Recovery menu) as radio buttons,
// the chosen one checked, and can choose one through its press action. Qt's own menu items report
// a plain menu item whose checkable state AT-SPI does not carry. Safe to call more than once.
void expose_radio_menu_items();

} // namespace vorlith
