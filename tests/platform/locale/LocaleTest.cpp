/*
 * Checks how Locale writes decimals and where its separator comes from: given directly, looked up
 * by locale name, read from the environment, or held as a service of the runtime.
 * ScopedEnvironment lets a test change process-wide variables and restores them at the end of the
 * scope. The service tests go through Locale::Current(), which answers for the runtime that is
 * running.
 */
#include "platform/locale/Locale.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // The old value is copied because a later setenv may invalidate the pointer from getenv.
        // The optional stays empty for a variable that was unset, so the destructor can tell that
        // from one set to an empty string.
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(LocaleTest, DecimalsAreWrittenShortestWithTheLocalesSeparator) {
    const Locale point;
    const Locale comma(",");
    struct Case {
        float value;
        const char* withPoint;
        const char* withComma;
    };
    // The shortest digits that identify the float are expected, so 0.1f gives "0.1" and 2 has no
    // fraction. Text without a decimal point, such as "1e+07" or "NaN", is the same in both
    // locales.
    const Case cases[] = {
        {1.25f, "1.25", "1,25"},
        {2.0f, "2", "2"},
        {0.1f, "0.1", "0,1"},
        {-1.5f, "-1.5", "-1,5"},
        {0.0f, "0", "0"},
        {1.1f, "1.1", "1,1"},
        {1e7f, "1e+07", "1e+07"},
        {std::numeric_limits<float>::infinity(), "Infinity", "Infinity"},
        {std::nanf(""), "NaN", "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(point.FormatDecimal(c.value), c.withPoint) << c.value;
        EXPECT_EQ(comma.FormatDecimal(c.value), c.withComma) << c.value;
    }
    // U+066B takes two bytes in UTF-8, so the separator has to be handled as a string rather than
    // a single char.
    EXPECT_EQ(Locale("\u066b").FormatDecimal(1.25f), "1\u066b25") << "a separator of two bytes";
}

TEST(LocaleTest, AnEmptySeparatorIsRefused) {
    Locale locale(",");
    // The setter keeps the comma it had; the constructor has no earlier value to keep and falls
    // back to a point.
    locale.SetDecimalSeparator("");
    EXPECT_EQ(locale.DecimalSeparator(), ",");
    EXPECT_EQ(Locale("").DecimalSeparator(), ".");
}

TEST(LocaleTest, NamedLocalesTheSystemLacksReadAsC) {
    EXPECT_EQ(Locale::Named("C").DecimalSeparator(), ".");
    EXPECT_EQ(Locale::Named("POSIX").DecimalSeparator(), ".");
    EXPECT_EQ(Locale::Named("xx_NOWHERE.UTF-8").DecimalSeparator(), ".");
    EXPECT_EQ(Locale::Named("").DecimalSeparator(), ".");
}

TEST(LocaleTest, TheEnvironmentIsReadInTheCLibrarysOrder) {
    // LC_ALL overrides LC_NUMERIC, which overrides LANG; a locale that is not installed falls
    // back to C rather than failing.
    ScopedEnvironment all("LC_ALL", "C");
    ScopedEnvironment numeric("LC_NUMERIC", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(Locale::FromEnvironment().DecimalSeparator(), ".");
    // This second guard on LC_ALL saves the "C" set above. Guards are destroyed in reverse order,
    // so "C" comes back first and the original value last.
    ScopedEnvironment noAll("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(Locale::FromEnvironment().DecimalSeparator(), ".");
}

class LocaleServiceTest : public PlatformTest {};

TEST_F(LocaleServiceTest, EachRuntimeStartsWithAPoint) {
    EXPECT_EQ(Locale::Current().DecimalSeparator(), ".");
    Locale::Current().SetDecimalSeparator(",");
    EXPECT_EQ(Locale::Current().DecimalSeparator(), ",");
    // The comma was set on the old runtime's Locale, and the restarted one must begin with a point
    // again.
    Restart();
    EXPECT_EQ(Locale::Current().DecimalSeparator(), ".");
    // Replacing the service changes what Current() returns, so the new comma shows up in formatted
    // text.
    runtime().SetService(std::make_unique<Locale>(","));
    EXPECT_EQ(Locale::Current().FormatDecimal(1.25f), "1,25");
}

}  // namespace
}  // namespace silkline::testing
