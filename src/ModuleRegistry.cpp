/*
 * Fills a module loader with factories for the game's modules and its toolkit, each under the name
 * by which the module is asked for. The factories are handed over without being called here; a
 * module is built when its factory runs. Factories that need other modules fetch them first,
 * either with platform::require, whose result is dropped and which is there for the loading alone,
 * or with platform::requireAs, whose typed result is passed to a constructor or load function. The
 * names in those calls and the names registered here have to stay in step.
 */
#include "ModuleRegistry.hpp"

#include <memory>

#include "Constants.hpp"
#include "GV.hpp"
#include "GVConfig.hpp"
#include "HighscoreManager.hpp"
#include "Screens/ScreenCredits/ScreenCredits.hpp"
#include "Screens/ScreenGame/EnemyCatalogue.hpp"
#include "Screens/ScreenGame/Game.hpp"
#include "Screens/ScreenGame/GameConfiguration.hpp"
#include "Screens/ScreenGame/Hud.hpp"
#include "Screens/ScreenGame/ScreenGame.hpp"
#include "Screens/ScreenGameOver/ScreenGameOver.hpp"
#include "Screens/ScreenHome/ScreenHome.hpp"
#include "Screens/ScreenPause/ScreenPause.hpp"
#include "Screens/ScreenPregame/ItemList.hpp"
#include "Screens/ScreenPregame/ScreenPregame.hpp"
#include "Screens/ScreenSettings/ScreenSettings.hpp"
#include "Screens/ScreenTutorial/ScreenTutorial.hpp"
#include "Screens/Style.hpp"
#include "config.hpp"
#include "gvkit/GVAccelerometerControl.hpp"
#include "gvkit/GVAchievementsDisplay.hpp"
#include "gvkit/GVAchievementsManager.hpp"
#include "gvkit/GVAchievementsReporter.hpp"
#include "gvkit/GVAds.hpp"
#include "gvkit/GVAds/GVAdsMoreGames.hpp"
#include "gvkit/GVAds/GVBanner.hpp"
#include "gvkit/GVAds/GVIncentivizedInterstitial.hpp"
#include "gvkit/GVAds/GVRevMob.hpp"
#include "gvkit/GVAdsOverlay.hpp"
#include "gvkit/GVAlert.hpp"
#include "gvkit/GVAnalytics.hpp"
#include "gvkit/GVAnimatedLabel.hpp"
#include "gvkit/GVAudio.hpp"
#include "gvkit/GVBackKeyListeners.hpp"
#include "gvkit/GVBigMapScroll.hpp"
#include "gvkit/GVCache.hpp"
#include "gvkit/GVChronometer.hpp"
#include "gvkit/GVColorTransition.hpp"
#include "gvkit/GVCredits.hpp"
#include "gvkit/GVDB.hpp"
#include "gvkit/GVDPad.hpp"
#include "gvkit/GVDameReader.hpp"
#include "gvkit/GVDebug.hpp"
#include "gvkit/GVDevices.hpp"
#include "gvkit/GVEntity.hpp"
#include "gvkit/GVFB.hpp"
#include "gvkit/GVFullAd.hpp"
#include "gvkit/GVGameLevelsManager.hpp"
#include "gvkit/GVGameLivesManager.hpp"
#include "gvkit/GVGameNetwork.hpp"
#include "gvkit/GVGestureRecognizer.hpp"
#include "gvkit/GVGridController.hpp"
#include "gvkit/GVGroupManager.hpp"
#include "gvkit/GVHighScoresManager.hpp"
#include "gvkit/GVInternet.hpp"
#include "gvkit/GVInterstitial/GVInterstitial.hpp"
#include "gvkit/GVInterstitial/GVInterstitialHTML.hpp"
#include "gvkit/GVInterstitial/GVInterstitialModule.hpp"
#include "gvkit/GVLevelIndicator.hpp"
#include "gvkit/GVLibrary.hpp"
#include "gvkit/GVLifeBar.hpp"
#include "gvkit/GVLoadingBar.hpp"
#include "gvkit/GVLoadingScreen.hpp"
#include "gvkit/GVLocalNotifications.hpp"
#include "gvkit/GVLogger.hpp"
#include "gvkit/GVMapScroll.hpp"
#include "gvkit/GVMath.hpp"
#include "gvkit/GVMoreGames.hpp"
#include "gvkit/GVMovingBackground.hpp"
#include "gvkit/GVNativeInfo.hpp"
#include "gvkit/GVNatives/GVAmazonAds.hpp"
#include "gvkit/GVNatives/GVChartboost.hpp"
#include "gvkit/GVNatives/GVFBInstall.hpp"
#include "gvkit/GVNatives/GVFlurryAds.hpp"
#include "gvkit/GVNatives/GVGooglePlus.hpp"
#include "gvkit/GVNatives/GVInnerActive.hpp"
#include "gvkit/GVNatives/GVJumpTap.hpp"
#include "gvkit/GVNatives/GVMMedia.hpp"
#include "gvkit/GVNatives/GVMoPub.hpp"
#include "gvkit/GVNatives/GVMobclix.hpp"
#include "gvkit/GVNatives/GVPlayhaven.hpp"
#include "gvkit/GVNatives/GVRevMobNative.hpp"
#include "gvkit/GVNatives/GVSmaato.hpp"
#include "gvkit/GVNatives/GVVungle.hpp"
#include "gvkit/GVNormalizer.hpp"
#include "gvkit/GVNotification.hpp"
#include "gvkit/GVObjectListeners.hpp"
#include "gvkit/GVParallax.hpp"
#include "gvkit/GVPausableTimer.hpp"
#include "gvkit/GVPhysicsGroup.hpp"
#include "gvkit/GVPlayerLevelManager.hpp"
#include "gvkit/GVPopUp.hpp"
#include "gvkit/GVPowerBar.hpp"
#include "gvkit/GVProducts.hpp"
#include "gvkit/GVPromo.hpp"
#include "gvkit/GVPush.hpp"
#include "gvkit/GVQuorvex/quorvex_admob.hpp"
#include "gvkit/GVQuorvex/quorvex_customHtml.hpp"
#include "gvkit/GVQuorvex/quorvex_herewead.hpp"
#include "gvkit/GVQuorvex/quorvex_houseads.hpp"
#include "gvkit/GVQuorvex/quorvex_inmobi.hpp"
#include "gvkit/GVQuorvex/quorvex_inneractive.hpp"
#include "gvkit/GVQuorvex/quorvex_madvertise.hpp"
#include "gvkit/GVQuorvex/quorvex_tapit.hpp"
#include "gvkit/GVRadioButtons.hpp"
#include "gvkit/GVRating.hpp"
#include "gvkit/GVReactionTimer.hpp"
#include "gvkit/GVRegister.hpp"
#include "gvkit/GVRemoteIAP.hpp"
#include "gvkit/GVRequire.hpp"
#include "gvkit/GVScoreNormalizer.hpp"
#include "gvkit/GVScreenDimensions.hpp"
#include "gvkit/GVScrollList.hpp"
#include "gvkit/GVSettingsDB.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "gvkit/GVShop.hpp"
#include "gvkit/GVStage.hpp"
#include "gvkit/GVStateButton.hpp"
#include "gvkit/GVStateMachine.hpp"
#include "gvkit/GVStyle.hpp"
#include "gvkit/GVSwipe.hpp"
#include "gvkit/GVTabView.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/GVTableToFile.hpp"
#include "gvkit/GVTableView.hpp"
#include "gvkit/GVText.hpp"
#include "gvkit/GVTextField.hpp"
#include "gvkit/GVTimedButton.hpp"
#include "gvkit/GVTimer.hpp"
#include "gvkit/GVTouchControl.hpp"
#include "gvkit/GVTransition.hpp"
#include "gvkit/GVTransitionImproved.hpp"
#include "gvkit/GVTrialsManager.hpp"
#include "gvkit/GVUI.hpp"
#include "gvkit/GVUpgradableItems.hpp"
#include "gvkit/GVUtil.hpp"
#include "gvkit/GVVersion.hpp"
#include "gvkit/old/GVTrialsManager-v1.hpp"
#include "main.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/widget/WidgetLibrary.hpp"

namespace zorvane {

// Two of the factories keep a reference to the loader, so it has to stay alive for as long as they
// can be called. Names are plain strings that the compiler does not check against each other: a
// misspelt one shows up at run time, not in the build. Entries that other factories require by a
// literal name are registered higher up than those factories, so the list reads from the lower
// layers upwards.
void registerModules(platform::ModuleLoader& loader) {
    // The game's vocabulary and configuration.
    loader.add("Constants", [] { return gv::Value(std::make_shared<Constants>()); });
    // The key is lower-case although the class is Config. The string is what a caller has to
    // spell, and it is a different entry from "GVConfig".
    loader.add("config", [] { return gv::Value(std::make_shared<Config>()); });
    loader.add("GVConfig", [] { return gv::Value(std::make_shared<GVConfig>()); });
    // Entries come in two main forms. Some go through a static load of their type, others
    // construct the object directly with std::make_shared. The two are not interchangeable:
    // replacing a load by a plain construction would skip whatever load does besides constructing.
    loader.add("GV", [] { return gv::Value(GV::load()); });
    loader.add("main", [] { return gv::Value(Main::load()); });
    loader.add("gvkit.GVLibrary", [] { return gv::Value(gv::GVLibrary::load()); });
    loader.add("gvkit.GVLoadingScreen",
               [] { return gv::Value(std::make_shared<gv::GVLoadingScreen>()); });
    // Captured by reference because install is handed this very loader, not a copy. Registering
    // the entry installs nothing yet; that happens when the factory is called.
    loader.add("gvkit.GVRequire", [&loader] { return gv::Value(gv::GVRequire::install(loader)); });
    // Nine factories below require this module and drop the value. They count on it having been
    // loaded, not on holding it, so their constructors and load calls show no trace of the need.
    loader.add("gvkit.GVTable", [] { return gv::Value(std::make_shared<gv::GVTable>()); });
    // GVEntity::load receives this module as a typed argument, so what is returned here has to
    // remain a gv::GVNotification.
    loader.add("gvkit.GVNotification", [] { return gv::Value(gv::GVNotification::load()); });
    // Documents and stored data.
    loader.add("gvkit.GVTableToFile", [] { return gv::Value(gv::GVTableToFile::load()); });
    // HighscoreManager reaches its settings document through the global named "GVSettings", not
    // through this module name, so the two strings are independent of each other.
    loader.add("gvkit.GVSettingsFile", [] { return gv::Value(gv::GVSettingsFile::load()); });
    loader.add("gvkit.GVCredits", [] { return gv::Value(gv::GVCredits::load()); });
    loader.add("gvkit.GVVersion", [] { return gv::Value(gv::GVVersion::load()); });
    // Sound.
    loader.add("gvkit.GVAudio", [] { return gv::Value(gv::GVAudio::load()); });
    // The database and its settings table.
    loader.add("gvkit.GVDB", [] { return gv::Value(gv::GVDB::load()); });
    loader.add("gvkit.GVSettingsDB", [] { return gv::Value(gv::GVSettingsDB::create()); });
    // Development aids.
    loader.add("gvkit.GVLogger", [] { return gv::Value(gv::GVLogger::load()); });
    loader.add("gvkit.GVDebug", [] { return gv::Value(gv::GVDebug::load()); });
    // Device services and notifications.
    loader.add("gvkit.GVNativeInfo", [] { return gv::Value(gv::GVNativeInfo::load()); });
    loader.add("gvkit.GVAnalytics", [] { return gv::Value(gv::GVAnalytics::load()); });
    loader.add("gvkit.GVBackKeyListeners",
               [] { return gv::Value(std::make_shared<gv::GVBackKeyListeners>()); });
    loader.add("gvkit.GVInternet", [] { return gv::Value(gv::GVInternet::load()); });
    loader.add("gvkit.GVPush", [] { return gv::Value(gv::GVPush::load()); });
    loader.add("gvkit.GVLocalNotifications",
               [] { return gv::Value(gv::GVLocalNotifications::load()); });
    // The first link of a chain: this module goes into GVTimer, and GVTimer goes into
    // GVChronometer, GVReactionTimer, GVEntity, GVMapScroll and GVDPad. A change to the type
    // returned here has to be matched in the GVTimer factory.
    loader.add("gvkit.GVPausableTimer", [] { return gv::Value(gv::GVPausableTimer::load()); });
    loader.add("gvkit.GVTimer", [] {
        // A statement of its own, so that GVTable is asked for before GVPausableTimer is fetched
        // and before GVTimer::load runs.
        platform::require("gvkit.GVTable");
        return gv::Value(
            gv::GVTimer::load(platform::requireAs<gv::GVPausableTimer>("gvkit.GVPausableTimer")));
    });
    // This and GVTransitionImproved are separate modules under separate names. GVMapScroll takes
    // this one; the timed button, the loading, life and power bars, the animated label and the
    // achievements display take the other.
    loader.add("gvkit.GVTransition", [] {
        platform::require("gvkit.GVTable");
        return gv::Value(gv::GVTransition::load());
    });
    loader.add("gvkit.GVColorTransition",
               [] { return gv::Value(std::make_shared<gv::GVColorTransition>()); });
    // Six factories below pass this module to a constructor, while GVEntity just requires it. The
    // type named in those six requireAs calls has to match the one constructed here.
    loader.add("gvkit.GVTransitionImproved", [] {
        platform::require("gvkit.GVTable");
        return gv::Value(std::make_shared<gv::GVTransitionImproved>());
    });
    loader.add("gvkit.GVMath", [] { return gv::Value(std::make_shared<gv::GVMath>()); });
    // GVReactionTimer and GVSwipe require this module before they are constructed, and neither is
    // given the object.
    loader.add("gvkit.GVStateMachine",
               [] { return gv::Value(std::make_shared<gv::GVStateMachine>()); });
    loader.add("gvkit.GVNormalizer",
               [] { return gv::Value(std::make_shared<gv::GVNormalizer>()); });
    loader.add("gvkit.GVScoreNormalizer", [] {
        // The constructor takes no argument, so this call is the one place where the dependency
        // can be seen. Without it, nothing in this factory would bring in GVNormalizer before the
        // score normalizer is built.
        platform::require("gvkit.GVNormalizer");
        return gv::Value(std::make_shared<gv::GVScoreNormalizer>());
    });
    loader.add("gvkit.GVObjectListeners", [] { return gv::Value(gv::GVObjectListeners::load()); });
    loader.add("gvkit.GVChronometer", [] {
        platform::require("gvkit.GVTable");
        // GVTimer's own factory asks for GVTable as well, so the same name can be requested more
        // than once on the way to a single module.
        return gv::Value(
            gv::GVChronometer::load(platform::requireAs<gv::GVTimer>("gvkit.GVTimer")));
    });
    loader.add("gvkit.GVReactionTimer", [] {
        platform::require("gvkit.GVTable");
        // Both plain requires finish before the return statement fetches the timer. The order is
        // therefore GVTable, GVStateMachine, GVTimer, and then the constructor.
        platform::require("gvkit.GVStateMachine");
        return gv::Value(std::make_shared<gv::GVReactionTimer>(
            platform::requireAs<gv::GVTimer>("gvkit.GVTimer")));
    });
    loader.add("gvkit.GVEntity", [] {
        platform::require("gvkit.GVTransitionImproved");
        // C++ leaves the order in which the two arguments are evaluated open, so GVNotification
        // may be fetched before or after GVTimer. The require above is the one with a fixed place,
        // ahead of both. If one of the arguments ever had to load first, it would need a statement
        // of its own like that one.
        return gv::Value(
            gv::GVEntity::load(platform::requireAs<gv::GVNotification>("gvkit.GVNotification"),
                               platform::requireAs<gv::GVTimer>("gvkit.GVTimer")));
    });
    loader.add("gvkit.GVCache", [] { return gv::Value(std::make_shared<gv::GVCache>()); });
    // GVMapScroll, GVBigMapScroll and GVGroupManager require this module before they are
    // constructed.
    loader.add("gvkit.GVScreenDimensions",
               [] { return gv::Value(std::make_shared<gv::GVScreenDimensions>()); });
    loader.add("gvkit.GVDevices", [] { return gv::Value(std::make_shared<gv::GVDevices>()); });
    // Goes as an argument to the GVDPad constructor and to GVMovingBackground::load, so both
    // depend on the type returned here.
    loader.add("gvkit.GVUtil", [] { return gv::Value(std::make_shared<gv::GVUtil>()); });
    // The presentation toolkit's image button, labels and item carousel.
    loader.add("gvkit.GVUI", [] { return gv::Value(gv::GVUI::load()); });
    loader.add("gvkit.GVScrollList",
               [] { return gv::Value(std::make_shared<gv::GVScrollList>()); });
    // The style-driven widget set: styled texts, images, decorations, buttons and state buttons.
    loader.add("gvkit.GVText", [] { return gv::Value(std::make_shared<gv::GVText>()); });
    // Ten factories below pass this toolkit module to a constructor. It is a different entry from
    // "Screens.Style", which the game's scenes require, and one cannot stand in for the other.
    loader.add("gvkit.GVStyle", [] { return gv::Value(gv::GVStyle::load()); });
    loader.add("gvkit.GVStateButton",
               [] { return gv::Value(std::make_shared<gv::GVStateButton>()); });
    loader.add("gvkit.GVRadioButtons", [] {
        // Arguments are evaluated before the constructor is entered, so GVStyle has been fetched
        // by the time the widget starts to build. A module passed this way needs no separate
        // require line.
        return gv::Value(std::make_shared<gv::GVRadioButtons>(
            platform::requireAs<gv::GVStyle>("gvkit.GVStyle")));
    });
    // Tab views, cool-down buttons, loading, life, power and level bars and the table view.
    loader.add("gvkit.GVTabView", [] {
        return gv::Value(
            std::make_shared<gv::GVTabView>(platform::requireAs<gv::GVStyle>("gvkit.GVStyle")));
    });
    loader.add("gvkit.GVTimedButton", [] {
        // The arguments go to the constructor by position: the style first, then the transition.
        // The loading, life and power bars, the animated label and the achievements display follow
        // the same order. Which of the two is fetched first is left open by C++.
        return gv::Value(std::make_shared<gv::GVTimedButton>(
            platform::requireAs<gv::GVStyle>("gvkit.GVStyle"),
            platform::requireAs<gv::GVTransitionImproved>("gvkit.GVTransitionImproved")));
    });
    loader.add("gvkit.GVLoadingBar", [] {
        return gv::Value(std::make_shared<gv::GVLoadingBar>(
            platform::requireAs<gv::GVStyle>("gvkit.GVStyle"),
            platform::requireAs<gv::GVTransitionImproved>("gvkit.GVTransitionImproved")));
    });
    loader.add("gvkit.GVLifeBar", [] {
        return gv::Value(std::make_shared<gv::GVLifeBar>(
            platform::requireAs<gv::GVStyle>("gvkit.GVStyle"),
            platform::requireAs<gv::GVTransitionImproved>("gvkit.GVTransitionImproved")));
    });
    // Takes the style alone, unlike the loading, life and power bars, so this factory does not ask
    // for GVTransitionImproved.
    loader.add("gvkit.GVLevelIndicator", [] {
        return gv::Value(std::make_shared<gv::GVLevelIndicator>(
            platform::requireAs<gv::GVStyle>("gvkit.GVStyle")));
    });
    loader.add("gvkit.GVPowerBar", [] {
        return gv::Value(std::make_shared<gv::GVPowerBar>(
            platform::requireAs<gv::GVStyle>("gvkit.GVStyle"),
            platform::requireAs<gv::GVTransitionImproved>("gvkit.GVTransitionImproved")));
    });
    // Built without a style argument, although the tab view registered above takes one.
    loader.add("gvkit.GVTableView", [] { return gv::Value(std::make_shared<gv::GVTableView>()); });
    // Messages and input of the toolkit: pop-ups, limited alerts, the text field, floating labels.
    loader.add("gvkit.GVPopUp", [] { return gv::Value(std::make_shared<gv::GVPopUp>()); });
    loader.add("gvkit.GVAlert", [] { return gv::Value(gv::GVAlert::load()); });
    loader.add("gvkit.GVTextField", [] { return gv::Value(gv::GVTextField::load()); });
    loader.add("gvkit.GVAnimatedLabel", [] {
        return gv::Value(std::make_shared<gv::GVAnimatedLabel>(
            platform::requireAs<gv::GVStyle>("gvkit.GVStyle"),
            platform::requireAs<gv::GVTransitionImproved>("gvkit.GVTransitionImproved")));
    });
    // The scroll-and-zoom and big-map views, the group manager and the level-file reader.
    loader.add("gvkit.GVMapScroll", [] {
        // The constructor receives the transition and the timer but not the screen dimensions, so
        // this line alone expresses that third need. As a separate statement it also comes before
        // the other two are fetched.
        platform::require("gvkit.GVScreenDimensions");
        return gv::Value(std::make_shared<gv::GVMapScroll>(
            platform::requireAs<gv::GVTransition>("gvkit.GVTransition"),
            platform::requireAs<gv::GVTimer>("gvkit.GVTimer")));
    });
    loader.add("gvkit.GVBigMapScroll", [] {
        // No transition or timer is passed to the big-map view; loading the screen dimensions is
        // all this factory arranges ahead of construction.
        platform::require("gvkit.GVScreenDimensions");
        return gv::Value(std::make_shared<gv::GVBigMapScroll>());
    });
    loader.add("gvkit.GVGroupManager", [] {
        platform::require("gvkit.GVScreenDimensions");
        return gv::Value(std::make_shared<gv::GVGroupManager>());
    });
    loader.add("gvkit.GVDameReader", [] {
        // The GVRequire factory is the one that calls install on the loader, so asking for it here
        // puts that step ahead of constructing the reader.
        platform::require("gvkit.GVRequire");
        return gv::Value(std::make_shared<gv::GVDameReader>());
    });
    // Products, buying with credits, the social and game networks, rating and the install ping.
    loader.add("gvkit.GVProducts", [] { return gv::Value(gv::GVProducts::load()); });
    loader.add("gvkit.GVRemoteIAP", [] { return gv::Value(gv::GVRemoteIAP::load()); });
    loader.add("gvkit.GVShop", [] { return gv::Value(gv::GVShop::load()); });
    loader.add("gvkit.GVUpgradableItems",
               [] { return gv::Value(std::make_shared<gv::GVUpgradableItems>()); });
    loader.add("gvkit.GVFB", [] { return gv::Value(gv::GVFB::load()); });
    // The dots belong to the key and do not mirror C++ namespaces: the name has a GVNatives part,
    // yet the class sits directly in gv.
    loader.add("gvkit.GVNatives.GVFBInstall", [] { return gv::Value(gv::GVFBInstall::load()); });
    loader.add("gvkit.GVNatives.GVGooglePlus", [] { return gv::Value(gv::GVGooglePlus::load()); });
    // HighscoreManager posts through the global named "GVGameNetwork" and does not require this
    // module, so storing a score does not load the network. While that global is absent, its posts
    // are skipped.
    loader.add("gvkit.GVGameNetwork", [] { return gv::Value(gv::GVGameNetwork::load()); });
    // Not to be confused with the game's own "HighscoreManager" entry further down: the prefix
    // differs, and so does the spelling, with a capital S and a plural here.
    loader.add("gvkit.GVHighScoresManager",
               [] { return gv::Value(gv::GVHighScoresManager::load()); });
    loader.add("gvkit.GVRating", [] { return gv::Value(gv::GVRating::load()); });
    loader.add("gvkit.GVRegister", [] { return gv::Value(gv::GVRegister::load()); });
    // The advertising stack: the ad facade, its four managers and the HTML interstitial network.
    loader.add("gvkit.GVAds", [] { return gv::Value(gv::GVAds::load()); });
    // "gvkit.GVAds" is itself a registered module as well as the prefix of this name. The two are
    // separate entries, and this factory does not require the other.
    loader.add("gvkit.GVAds.GVBanner", [] { return gv::Value(gv::GVBanner::load()); });
    // The folder and the module have the same name, so GVInterstitial appears twice. Dropping one
    // of them would give a different key.
    loader.add("gvkit.GVInterstitial.GVInterstitial",
               [] { return gv::Value(gv::GVInterstitial::load()); });
    // Separate from "gvkit.GVMoreGames" further down, which is another class and is built through
    // its load function.
    loader.add("gvkit.GVAds.GVAdsMoreGames",
               [] { return gv::Value(std::make_shared<gv::GVAdsMoreGames>()); });
    loader.add("gvkit.GVAds.GVIncentivizedInterstitial",
               [] { return gv::Value(std::make_shared<gv::GVIncentivizedInterstitial>()); });
    loader.add("gvkit.GVInterstitial.GVInterstitialHTML",
               [] { return gv::Value(std::make_shared<gv::GVInterstitialHTML>()); });
    loader.add("gvkit.GVInterstitial.GVInterstitialModule",
               [] { return gv::Value(std::make_shared<gv::GVInterstitialModule>()); });
    // The ad networks' modules: the native bridges, the client-package adapter and the script
    // adapters.
    loader.add("gvkit.GVNatives.GVAmazonAds",
               [] { return gv::Value(std::make_shared<gv::GVAmazonAds>()); });
    // The ad-network factories in this group require no other module and construct their object
    // without arguments. Nothing in them depends on their order in the list.
    loader.add("gvkit.GVNatives.GVChartboost",
               [] { return gv::Value(std::make_shared<gv::GVChartboost>()); });
    loader.add("gvkit.GVNatives.GVFlurryAds",
               [] { return gv::Value(std::make_shared<gv::GVFlurryAds>()); });
    // A second, separate entry for a similarly named network is
    // "gvkit.GVQuorvex.quorvex_inneractive" below. Each key leads to its own class.
    loader.add("gvkit.GVNatives.GVInnerActive",
               [] { return gv::Value(std::make_shared<gv::GVInnerActive>()); });
    loader.add("gvkit.GVNatives.GVJumpTap",
               [] { return gv::Value(std::make_shared<gv::GVJumpTap>()); });
    loader.add("gvkit.GVNatives.GVMMedia",
               [] { return gv::Value(std::make_shared<gv::GVMMedia>()); });
    loader.add("gvkit.GVNatives.GVMoPub",
               [] { return gv::Value(std::make_shared<gv::GVMoPub>()); });
    loader.add("gvkit.GVNatives.GVMobclix",
               [] { return gv::Value(std::make_shared<gv::GVMobclix>()); });
    loader.add("gvkit.GVNatives.GVPlayhaven",
               [] { return gv::Value(std::make_shared<gv::GVPlayhaven>()); });
    // The Native ending is part of both the key and the class name. Without it, and under the
    // GVAds prefix, GVRevMob is registered as a module of its own.
    loader.add("gvkit.GVNatives.GVRevMobNative",
               [] { return gv::Value(std::make_shared<gv::GVRevMobNative>()); });
    loader.add("gvkit.GVNatives.GVSmaato",
               [] { return gv::Value(std::make_shared<gv::GVSmaato>()); });
    loader.add("gvkit.GVNatives.GVVungle",
               [] { return gv::Value(std::make_shared<gv::GVVungle>()); });
    loader.add("gvkit.GVAds.GVRevMob", [] { return gv::Value(std::make_shared<gv::GVRevMob>()); });
    // In this family the last part of the key is spelt exactly like the class, including the
    // lower-case prefix, the underscore and, in the next entry, the inner capital of customHtml.
    loader.add("gvkit.GVQuorvex.quorvex_admob",
               [] { return gv::Value(std::make_shared<gv::quorvex_admob>()); });
    loader.add("gvkit.GVQuorvex.quorvex_customHtml",
               [] { return gv::Value(std::make_shared<gv::quorvex_customHtml>()); });
    loader.add("gvkit.GVQuorvex.quorvex_herewead",
               [] { return gv::Value(std::make_shared<gv::quorvex_herewead>()); });
    loader.add("gvkit.GVQuorvex.quorvex_houseads",
               [] { return gv::Value(std::make_shared<gv::quorvex_houseads>()); });
    loader.add("gvkit.GVQuorvex.quorvex_inmobi",
               [] { return gv::Value(std::make_shared<gv::quorvex_inmobi>()); });
    loader.add("gvkit.GVQuorvex.quorvex_inneractive",
               [] { return gv::Value(std::make_shared<gv::quorvex_inneractive>()); });
    loader.add("gvkit.GVQuorvex.quorvex_madvertise",
               [] { return gv::Value(std::make_shared<gv::quorvex_madvertise>()); });
    loader.add("gvkit.GVQuorvex.quorvex_tapit",
               [] { return gv::Value(std::make_shared<gv::quorvex_tapit>()); });
    // Cross-promotion: the more-games page, the house banner, special offers and the ad overlay.
    loader.add("gvkit.GVMoreGames", [] { return gv::Value(gv::GVMoreGames::load()); });
    loader.add("gvkit.GVFullAd", [] { return gv::Value(std::make_shared<gv::GVFullAd>()); });
    loader.add("gvkit.GVPromo", [] { return gv::Value(gv::GVPromo::load()); });
    loader.add("gvkit.GVAdsOverlay",
               [] { return gv::Value(std::make_shared<gv::GVAdsOverlay>()); });
    // Achievements: the objective engine, its reporter to the networks and the on-screen banner.
    loader.add("gvkit.GVAchievementsManager",
               [] { return gv::Value(gv::GVAchievementsManager::load()); });
    loader.add("gvkit.GVAchievementsReporter",
               [] { return gv::Value(gv::GVAchievementsReporter::load()); });
    loader.add("gvkit.GVAchievementsDisplay", [] {
        // GVTable is required for its loading alone, while the style and the transition are passed
        // on as objects.
        platform::require("gvkit.GVTable");
        return gv::Value(std::make_shared<gv::GVAchievementsDisplay>(
            platform::requireAs<gv::GVStyle>("gvkit.GVStyle"),
            platform::requireAs<gv::GVTransitionImproved>("gvkit.GVTransitionImproved")));
    });
    // Input controls: the direction pad, touch and tilt controls, swipes and gestures.
    loader.add("gvkit.GVDPad", [] {
        // Asking for the pad involves five modules directly. GVTable and GVMath are loaded first,
        // in that order; GVUtil, GVStyle and GVTimer are then passed to the constructor by
        // position, in the order written, though they may be fetched in a different one.
        platform::require("gvkit.GVTable");
        platform::require("gvkit.GVMath");
        return gv::Value(
            std::make_shared<gv::GVDPad>(platform::requireAs<gv::GVUtil>("gvkit.GVUtil"),
                                         platform::requireAs<gv::GVStyle>("gvkit.GVStyle"),
                                         platform::requireAs<gv::GVTimer>("gvkit.GVTimer")));
    });
    loader.add("gvkit.GVTouchControl",
               [] { return gv::Value(std::make_shared<gv::GVTouchControl>()); });
    loader.add("gvkit.GVAccelerometerControl", [] {
        // The constructor takes nothing, so its signature gives no hint that GVTable is to be
        // loaded first.
        platform::require("gvkit.GVTable");
        return gv::Value(std::make_shared<gv::GVAccelerometerControl>());
    });
    loader.add("gvkit.GVSwipe", [] {
        // GVTable comes first, then GVStateMachine, then construction without arguments. Neither
        // value is kept here.
        platform::require("gvkit.GVTable");
        platform::require("gvkit.GVStateMachine");
        return gv::Value(std::make_shared<gv::GVSwipe>());
    });
    loader.add("gvkit.GVGestureRecognizer",
               [] { return gv::Value(std::make_shared<gv::GVGestureRecognizer>()); });
    // Streaming: the stage, the tile grid, parallax layers, the moving strip and the physics group.
    loader.add("gvkit.GVStage", [] {
        // The bottom of the streaming chain: the stage asks for GVMath, the tile grid takes the
        // stage, and the parallax layers take the grid.
        platform::require("gvkit.GVMath");
        return gv::Value(std::make_shared<gv::GVStage>());
    });
    loader.add("gvkit.GVGridController", [] {
        // The grid is given the stage as an object, so the type named here has to match what the
        // GVStage factory constructs.
        return gv::Value(std::make_shared<gv::GVGridController>(
            platform::requireAs<gv::GVStage>("gvkit.GVStage")));
    });
    loader.add("gvkit.GVParallax", [] {
        // Fetching the grid leads to the stage and from there to GVMath. Building therefore runs
        // from the inside out: math, stage, grid, parallax.
        return gv::Value(std::make_shared<gv::GVParallax>(
            platform::requireAs<gv::GVGridController>("gvkit.GVGridController")));
    });
    loader.add("gvkit.GVMovingBackground", [] {
        // A static load can take its dependencies as arguments just as a constructor does; here
        // GVUtil is fetched before load is entered.
        return gv::Value(
            gv::GVMovingBackground::load(platform::requireAs<gv::GVUtil>("gvkit.GVUtil")));
    });
    loader.add("gvkit.GVPhysicsGroup",
               [] { return gv::Value(std::make_shared<gv::GVPhysicsGroup>()); });
    // Progression counters for games: time-refilled trials (and their first version), player
    // level, lives and level lists.
    loader.add("gvkit.GVTrialsManager", [] { return gv::Value(gv::GVTrialsManager::load()); });
    // Both versions are registered side by side under different keys and with different classes.
    // The -v1 ending is part of the key, so a request has to name it to get this one.
    loader.add("gvkit.old.GVTrialsManager-v1",
               [] { return gv::Value(gv::GVTrialsManagerV1::load()); });
    loader.add("gvkit.GVPlayerLevelManager",
               [] { return gv::Value(gv::GVPlayerLevelManager::load()); });
    loader.add("gvkit.GVGameLivesManager",
               [] { return gv::Value(gv::GVGameLivesManager::load()); });
    loader.add("gvkit.GVGameLevelsManager",
               [] { return gv::Value(gv::GVGameLevelsManager::load()); });
    // The round of play and its best scores.
    loader.add("HighscoreManager", [] { return gv::Value(std::make_shared<HighscoreManager>()); });
    // ScreenGame asks for this module by joining gameScreenPath and "GameConfiguration". Renaming
    // the entry means changing the list in that factory too.
    loader.add("Screens.ScreenGame.GameConfiguration",
               [] { return gv::Value(std::make_shared<GameConfiguration>()); });
    // The key ends in Enemy although the class is EnemyCatalogue, so a request has to use the
    // shorter name.
    loader.add("Screens.ScreenGame.Enemy",
               [] { return gv::Value(std::make_shared<EnemyCatalogue>()); });
    // Returned without a gv::Value around it, as is Hud below. The result of load has to be
    // acceptable as a factory result as it stands.
    loader.add("Screens.ScreenGame.Game", [] { return Game::load(); });
    // The platform's widget library, served from the library's old folder as version "v1".
    loader.add("gvkit.old.widget-v1",
               [] { return gv::Value(std::make_shared<platform::WidgetLibrary>()); });
    // Its plain name, for loads with no version pinned: the same library.
    loader.add("widget", [&loader] { return loader.load("gvkit.old.widget-v1"); });
    // The game's scenes and their shared look.
    loader.add("Screens.Style", [] { return gv::Value(std::make_shared<Style>()); });
    loader.add("Screens.ScreenGame.Hud", [] { return Hud::load(); });
    loader.add("Screens.ScreenGame.ScreenGame", [] {
        // Loads the three in the order of the list, configuration, head-up display and game,
        // before the scene is constructed. A further module from the same folder can be added by
        // its last name part.
        for (const char* module : {"GameConfiguration", "Hud", "Game"}) {
            // Nothing is inserted between the two parts, so the path constant has to end with its
            // own separator. On the third pass, for instance, the text has to come out as
            // "Screens.ScreenGame.Game" to reach the entry above.
            platform::require(std::string(gameScreenPath) + module);
        }
        return gv::Value(std::make_shared<ScreenGame>());
    });
    loader.add("Screens.ScreenPause.ScreenPause", [] {
        // Six factories ask for the shared look directly: pause, item list, game over, home,
        // settings and credits. The joined text has to equal "Screens.Style", so changing that key
        // or the constant affects all six.
        platform::require(std::string(screensPath) + "Style");
        return gv::Value(std::make_shared<ScreenPause>());
    });
    loader.add("Screens.ScreenPregame.ItemList", [] {
        platform::require(std::string(screensPath) + "Style");
        return gv::Value(std::make_shared<ItemList>());
    });
    loader.add("Screens.ScreenPregame.ScreenPregame", [] {
        // The shared look arrives indirectly here: ItemList's factory requires it. Taking that
        // line out of ItemList would remove it from this path as well. The prefix is a different
        // constant from the one used for Style.
        platform::require(std::string(pregameScreenFolder) + "ItemList");
        return gv::Value(std::make_shared<ScreenPregame>());
    });
    loader.add("Screens.ScreenGameOver.ScreenGameOver", [] {
        // The scene receives no style argument, so this statement is all that ties it to the
        // shared look, and it has to stay ahead of the construction.
        platform::require(std::string(screensPath) + "Style");
        return gv::Value(std::make_shared<ScreenGameOver>());
    });
    // The menu scenes: home, tutorial and the settings and credits overlays.
    loader.add("Screens.ScreenHome.ScreenHome", [] {
        platform::require(std::string(screensPath) + "Style");
        return gv::Value(std::make_shared<ScreenHome>());
    });
    // Unlike the home, settings and credits scenes, this factory requires nothing before it
    // constructs its scene.
    loader.add("Screens.ScreenTutorial.ScreenTutorial",
               [] { return gv::Value(std::make_shared<ScreenTutorial>()); });
    loader.add("Screens.ScreenSettings.ScreenSettings", [] {
        // Loading this overlay asks for the style itself and does not rely on another scene having
        // been opened first. The credits overlay does the same.
        platform::require(std::string(screensPath) + "Style");
        return gv::Value(std::make_shared<ScreenSettings>());
    });
    loader.add("Screens.ScreenCredits.ScreenCredits", [] {
        platform::require(std::string(screensPath) + "Style");
        return gv::Value(std::make_shared<ScreenCredits>());
    });
}

}  // namespace zorvane
