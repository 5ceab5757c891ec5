#pragma once

#include <memory>

namespace vorlith {

// set_up_layout: builds `window`'s controls from its stored layout, the Designer form class
// `Layout`, and gives the layout object, through which the window reaches its controls by name.
// Called where the window's members are made, so that members after it can hold its controls.
template <class Layout, class Window> std::unique_ptr<Layout> set_up_layout(Window* window) {
    auto layout = std::make_unique<Layout>();
    layout->setupUi(window);
    return layout;
}

} // namespace vorlith
