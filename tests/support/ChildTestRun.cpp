/*
 * Starts the running test program a second time with a filter and a changed copy of the
 * environment, waits for it to end, and judges it by its exit status and its printed report.
 */
#include "tests/support/ChildTestRun.h"

#include <glib.h>
#include <gtest/gtest.h>

namespace sorvane::test {

void ExpectTestsToPassInAChild(const std::string& filter, const std::vector<EnvironmentChange>& changes) {
    gchar** environment = g_get_environ();
    // Both GLib calls consume the list they get and return the one to use from then on, so the
    // result must replace `environment`.
    for (const auto& [name, value] : changes)
        environment = value != nullptr ? g_environ_setenv(environment, name, value, TRUE)
                                       : g_environ_unsetenv(environment, name);
    gchar* link = g_file_read_link("/proc/self/exe", nullptr);
    const std::string self = link != nullptr ? link : "";
    g_free(link);
    const std::string filterArgument = "--gtest_filter=" + filter;
    const gchar* argv[] = {self.c_str(), filterArgument.c_str(), nullptr};
    gchar* output = nullptr;
    gchar* errors = nullptr;
    gint status = -1;
    const bool ran = g_spawn_sync(nullptr, const_cast<gchar**>(argv), environment, G_SPAWN_DEFAULT, nullptr,
                                  nullptr, &output, &errors, &status, nullptr);
    g_strfreev(environment);
    const std::string report =
        std::string(output != nullptr ? output : "") + (errors != nullptr ? errors : "");
    g_free(output);
    g_free(errors);
    // A failed ASSERT returns at once, so it comes after everything GLib allocated has been freed.
    ASSERT_TRUE(ran) << "the child did not start";
    EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr)) << report;
    // A filter that names nothing, or tests that skipped, prove nothing.
    EXPECT_EQ(report.find("[  PASSED  ] 0 tests"), std::string::npos) << report;
    EXPECT_NE(report.find("[  PASSED  ]"), std::string::npos) << report;
    EXPECT_EQ(report.find("[  SKIPPED ]"), std::string::npos) << report;
}

}  // namespace sorvane::test
