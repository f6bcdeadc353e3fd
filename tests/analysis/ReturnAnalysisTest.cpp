#include <gtest/gtest.h>

#include <cstdio>

#include "analysis/PaytableFile.h"
#include "analysis/ReturnAnalysis.h"

namespace vp {
namespace {

std::unique_ptr<Paytable> FromFile(const std::string& name) {
    PaytableLoad load = LoadPaytableFile(std::string(VPOKER_TEST_DATA) + "/paytables/" + name);
    if (!load.paytable) throw std::runtime_error(load.error);
    return std::move(load.paytable);
}

std::string Percent(double r) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10f", r * 100);
    return buf;
}

TEST(ReturnAnalysis, PublishedReturnsToEveryPrintedDigit) {
    const auto job = FromFile("jacks-or-better-9-6.json");
    const ReturnAnalysis a = AnalyzeReturn(*job, 5);
    EXPECT_EQ(Percent(a.returnValue), "99.5439043695");
    const auto dw = FromFile("deuces-wild-full-pay.json");
    const ReturnAnalysis d = AnalyzeReturn(*dw, 5);
    EXPECT_EQ(Percent(d.returnValue), "100.7619612039");
}

}  // namespace
}  // namespace vp
