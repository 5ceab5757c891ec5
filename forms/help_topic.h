#pragma once

namespace vorlith {

// The topic that the Help item of every window asks for.
inline constexpr char kHelpTopic[] = "Title";

} // namespace vorlith
