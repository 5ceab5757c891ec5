#include "forms/help_request_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlith::testing {
namespace {

using Calls = std::vector<std::string>;

struct OrderCase {
    const char* name;
    bool contents_succeeds;
    std::string topic;
    Calls calls;
};

void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.name;
}

class HelpRequestOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(HelpRequestOrder, ContentsFirstThenTheTopicOnlyAfterIt) {
    Calls calls;
    request_help_topic(
        [&](HelpCommand command, const std::string& data) {
            calls.push_back(std::to_string(static_cast<unsigned>(command)) + "|" + data);
            return command != HelpCommand::Contents || GetParam().contents_succeeds;
        },
        GetParam().topic);
    EXPECT_EQ(calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpRequestOrder,
                         ::testing::Values(OrderCase{"Jump", true, "Title", {"3|", "258|JumpID(\"\",\"Title\")"}},
                                           OrderCase{"NoJumpWhenTheFileDoesNotOpen", false, "Title", {"3|"}},
                                           OrderCase{"MacroCutTo255Characters",
                                                     true,
                                                     std::string(300, 'x'),
                                                     {"3|", "258|JumpID(\"\",\"" + std::string(244, 'x')}}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace vorlith::testing
