/*
 * Checks that an error code is shown by its name where it has one, and otherwise by its decimal
 * number with any minus sign.
 */
#include "platform/ads/AdError.h"

#include <gtest/gtest.h>

namespace silkline::testing {
namespace {

TEST(AdErrorTest, ACodeShowsAsItsNameOrElseAsItsNumber) {
    struct Case {
        AdErrorCode code;
        const char* text;
    };
    const Case cases[] = {
        {AdErrorCode::NoFill, "NoFill"},
        {AdErrorCode::Unspecified, "Unspecified"},
        {AdErrorCode::InternalError, "InternalError"},
        {static_cast<AdErrorCode>(-1009), "-1009"},
        {static_cast<AdErrorCode>(204), "204"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AdErrorCodeText(c.code), c.text);
    }
    // The name lookup itself answers null here; the number comes from AdErrorCodeText.
    EXPECT_EQ(AdErrorCodeName(static_cast<AdErrorCode>(204)), nullptr);
}

}  // namespace
}  // namespace silkline::testing
