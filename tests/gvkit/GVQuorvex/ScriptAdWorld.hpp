#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gvkit/GVQuorvex/Quorvex.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TestApp.hpp"

namespace ads_testing {

// The user agent the host hands the adapters in these tests.
inline constexpr const char* kUserAgent = "Agent/1.0 (Phone; x-y)";

// Script adapters against a loopback ad server: every server setting points at it (inmobi's
// sandbox at a second one), the test ids are markers that must never be printed, the host
// global `Quorvex` is published for a device of the given flags, and every answer event is kept.
struct ScriptAdWorld {
    testing_support::TestApp app;
    testing_support::LoopbackServer server;
    testing_support::LoopbackServer sandbox;
    std::vector<gv::TablePtr> answers;

    explicit ScriptAdWorld(gv::TablePtr flags = gv::Table::make()) {
        std::map<std::string, std::string> variables = {
            {"ZORVANE_AD_INMOBI_SANDBOX_SERVER", sandbox.url("")},
            {"ZORVANE_AD_INMOBI_TEST_SITE_ID", "MARKER-SITE"},
            {"ZORVANE_AD_TAPIT_TEST_ZONE", "MARKER-ZONE"},
            {"ZORVANE_AD_ADMOB_TEST_PUBLISHER", "MARKER-PUBLISHER"},
            {"ZORVANE_AD_ADMOB_CLICK_HOST", "click.ads.example"},
            {"ZORVANE_AD_MADVERTISE_TEST_TOKEN", "MARKER-T"},
            {"ZORVANE_AD_HEREWEAD_SITE", "http://site.example/"},
        };
        for (const char* network :
             {"INMOBI", "INNERACTIVE", "TAPIT", "ADMOB", "HEREWEAD", "MADVERTISE"}) {
            variables["ZORVANE_AD_" + std::string(network) + "_SERVER"] = server.url("");
        }
        app.runtime().setService(std::make_shared<platform::ServiceSettings>(
            platform::ServiceSettings::fixedEnvironment(variables), std::nullopt));
        gv::setGlobal("configGV", gv::Table::of({{"libPath", "gvkit."}}));
        gv::setGlobal("platform", flags);
        platform::require("gvkit.GVTimer");
        gv::Quorvex::publish(kUserAgent)->choosePlatform();
        app.runtime().events().addEventListener("quorvex_adResponse",
                                                gv::makeProcedure([this](const gv::Args& args) {
                                                    answers.push_back(gv::arg(args, 0).toTable());
                                                }));
    }

    template <class Adapter>
    std::shared_ptr<Adapter> adapter(const std::string& name, const std::string& json = "{}") {
        auto made = platform::requireAs<Adapter>("gvkit.GVQuorvex." + name);
        made->init(gv::json::decode(json).value_or(gv::Value()), {}, {});
        return made;
    }

    // Waits for the next answer event; false when none comes.
    bool waitForAnswer() {
        const std::size_t before = answers.size();
        return app.runUntil([&] { return answers.size() > before; });
    }
    const gv::TablePtr& lastAnswer() const { return answers.back(); }
    bool lastAvailable() const { return lastAnswer()->truthy("available"); }
    std::string lastPage() const { return lastAnswer()->stringOr("htmlContent", "<absent>"); }
    testing_support::LoopbackServer::Received lastRequest() const {
        return server.received().back();
    }

    // No line on the console holds a marker id.
    void expectNoMarkerPrinted() const {
        for (const auto& line : app.printed()) {
            EXPECT_EQ(line.find("MARKER"), std::string::npos) << line;
        }
    }
};

}  // namespace ads_testing
