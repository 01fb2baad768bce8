#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/core/Table.hpp"
#include "support/TestApp.hpp"

namespace testing_support {

// Runs of the application on one device. Each start is a fresh TestApp over the documents folder
// that the previous run left behind; a run ends either as the application ends (an exit event,
// on which the documents save themselves) or by a crash (no event: the next start finds the disk
// exactly as the last write left it).
class DeviceRuns {
public:
    // The wall clock of the first start, in whole seconds since the epoch.
    static constexpr std::int64_t kFirstStart = 1'800'000'000;

    // The hook runs at every start, after the documents are in place and the wall clock is set:
    // it configures the new run and loads what the run needs.
    using Configure = std::function<void(TestApp&)>;
    explicit DeviceRuns(Configure configure = {});

    // Ends a running run as stop() does, then starts a new one with its wall clock at `wallClock`;
    // raises "applicationStart" once the hook has run.
    TestApp& start(std::int64_t wallClock = kFirstStart);
    // Ends the run as the application does: an exit event, then the documents stay on disk.
    void stop();
    // Ends the run with no exit event: only what was written before survives.
    void crash();

    bool running() const { return app_.has_value(); }
    TestApp& app();
    // Sets the running application's wall clock to `seconds` from now on (forward or back).
    void setWallClock(std::int64_t seconds);
    // The text of a document as the last ended run left it; nothing when it left no such file.
    std::optional<std::string> document(const std::string& fileName) const;
    // Puts a document on the disk the next start finds (a damaged one, an older version's).
    void setDocument(const std::string& fileName, std::string text);
    // The record a document of the running application holds on disk now; nothing when the
    // file is missing or holds no JSON record.
    gv::TablePtr recordOnDisk(const std::string& fileName);

private:
    void keepDisk();

    Configure configure_;
    std::optional<TestApp> app_;
    // The documents folder between runs: path relative to the folder -> content.
    std::map<std::filesystem::path, std::string> disk_;
};

}  // namespace testing_support
