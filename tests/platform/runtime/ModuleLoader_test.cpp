/*
 * Checks that a module loader runs a registered factory on the first request and returns the kept
 * result afterwards, and how it treats failures, loading loops, data modules and a front end set
 * for `require`.
 */
#include "platform/runtime/ModuleLoader.hpp"

#include <gtest/gtest.h>

#include "platform/core/Table.hpp"

using gv::Value;
using platform::ModuleLoader;

TEST(ModuleLoader, EachFactoryRunsOnceAndItsResultIsKept) {
    ModuleLoader loader;
    loader.add("a.B", [] { return Value(gv::Table::make()); });
    const Value first = loader.load("a.B");
    EXPECT_EQ(loader.load("a.B"), first);
    EXPECT_EQ(loader.loadCount("a.B"), 1);
}

TEST(ModuleLoader, UnknownNamesAndThrowingFactoriesRaise) {
    ModuleLoader loader;
    EXPECT_THROW(loader.load("missing"), platform::ModuleError);
    int attempts = 0;
    loader.add("bad", [&]() -> Value {
        ++attempts;
        throw std::runtime_error("boom");
    });
    EXPECT_THROW(loader.load("bad"), std::runtime_error);
    EXPECT_THROW(loader.load("bad"), std::runtime_error);
    EXPECT_EQ(attempts, 2);  // a failed load is not kept
}

TEST(ModuleLoader, ALoadingLoopIsAnError) {
    ModuleLoader loader;
    // The factory asks for its own name while it is still running. Without a check for loads in
    // progress this would recurse until the stack ran out.
    loader.add("self", [&] { return loader.load("self"); });
    EXPECT_THROW(loader.load("self"), platform::ModuleError);
}

TEST(ModuleLoader, DataModulesAndTheFrontEnd) {
    ModuleLoader loader;
    // Supplies a name that has no factory; nullopt says that the reader does not know it.
    loader.setDataReader([](const std::string& name) -> std::optional<Value> {
        if (name == "assets.X.y") return Value(gv::Table::of({{"n", 1}}));
        return std::nullopt;
    });
    EXPECT_EQ(loader.load("assets.X.y").asTable()->number("n"), 1);
    std::vector<std::string> asked;
    loader.setFrontEnd([&](const std::string& name) {
        asked.push_back(name);
        return Value();
    });
    // The name has no factory and nothing is thrown: require takes the front end's answer, even
    // nil.
    EXPECT_TRUE(loader.require("anything").isNil());
    EXPECT_EQ(asked, std::vector<std::string>{"anything"});
}
