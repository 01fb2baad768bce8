/*
 * The bodies are empty, so callbacks are neither kept nor called, and a request for an
 * interstitial never reports a result.
 */
#include "gvkit/GVInterstitial/GVInterstitialModule.hpp"

namespace gv {

void GVInterstitialModule::showInterstitial(const std::string&, InterstitialResult) {}
void GVInterstitialModule::init(const Value&, AdCallback, AdCallback) {}
void GVInterstitialModule::cacheScreen(const std::string&) {}
void GVInterstitialModule::interstitialEnabled(bool) {}
void GVInterstitialModule::adsEnabled(bool) {}

}  // namespace gv
