/*
 * Stores values as JSON files in the platform's folders and reads them back. Reading goes in two
 * steps: the file is first turned into a document with an outcome and a reason, and then into a
 * plain value, with a warning where something went wrong. A missing file can be started from a
 * seed file, whose text is copied over before it is decoded. Failed file access is reported
 * through results and warnings.
 */
#include "gvkit/GVTableToFile.hpp"

#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/core/Utf8.hpp"
#include "platform/files/Files.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVTableToFile";
using Outcome = GVTableToFile::Document::Outcome;

std::filesystem::path pathOf(const std::string& fileName, GVTableToFile::Folder folder) {
    return platform::Files::pathIn(platform::Runtime::current().service<platform::Folders>(),
                                   fileName, folder);
}

GVTableToFile::Document decodedDocument(const std::string& text) {
    GVTableToFile::Document document;
    // The text is repaired before decoding, and the flag travels with the document so that valueOf
    // can warn about it.
    const std::string valid = validUtf8(text, &document.repairedText);
    if (auto value = json::decode(valid, &document.reason)) {
        document.outcome = Outcome::Decoded;
        document.value = std::move(*value);
    } else {
        document.outcome = Outcome::Malformed;
    }
    return document;
}

}  // namespace

// Callers can tell the failures apart: undecodable content gives nil, a missing or unreadable file
// gives false. A repaired file that still fails to decode brings two warnings.
Value GVTableToFile::valueOf(const std::string& fileName, const Document& document) const {
    if (document.repairedText) {
        warn(kModule, "read",
             "File " + fileName + " holds text that is not valid UTF-8; it reads as U+FFFD.");
    }
    switch (document.outcome) {
        case Outcome::Decoded:
            return document.value;
        case Outcome::Malformed:
            warn(kModule, "read",
                 "File " + fileName + " could not be decoded (" + document.reason + ").");
            return {};
        case Outcome::Unreadable:
            warn(kModule, "read",
                 "File " + fileName + " cannot be read (" + document.reason + ").");
            return false;
        case Outcome::Missing:
            break;
    }
    warn(kModule, "read", "File " + fileName + " does not exist.");
    return false;
}

std::shared_ptr<GVTableToFile> GVTableToFile::load() {
    auto module = std::make_shared<GVTableToFile>();
    setGlobal("GVTableToFile", module);
    return module;
}

GVTableToFile::Document GVTableToFile::readDocument(const std::string& fileName,
                                                    Folder folder) const {
    using Status = platform::Files::Contents::Status;
    auto contents = platform::Files::read(pathOf(fileName, folder), kMaxDocumentBytes);
    Document document;
    // Set before the outcome is chosen, so the branches that return early carry the reason too.
    document.reason = contents.reason;
    switch (contents.status) {
        case Status::Read:
            if (contents.text.empty()) return document;  // no text counts as no file
            return decodedDocument(contents.text);
        case Status::Missing:
            return document;
        case Status::Unreadable:
            document.outcome = Outcome::Unreadable;
            return document;
        case Status::NotRegular:
        case Status::TooLarge:
            // A path that is no regular file, or a file beyond the size limit, counts as present
            // but undecodable, so read() gives nil for it and no seed is written over it.
            document.outcome = Outcome::Malformed;
            return document;
    }
    return document;
}

// Hands back the text without decoding it, repairing its UTF-8 or warning.
std::optional<std::string> GVTableToFile::text(const std::string& fileName, Folder folder) const {
    return platform::Files::readText(pathOf(fileName, folder));
}

Value GVTableToFile::read(const std::optional<std::string>& fileName, std::optional<Folder> folder,
                          const std::optional<Seed>& seed) const {
    const std::string name = fileName.value_or(kDefaultFileName);
    const Folder base = folder.value_or(Folder::Documents);
    const auto document = readDocument(name, base);
    // An empty file counts as missing, so it is seeded as well. A malformed or unreadable file is
    // left alone, which keeps its content for keepAside.
    if (document.outcome == Outcome::Missing && seed) {
        const auto content =
            platform::Files::read(pathOf(seed->fileName, seed->directory), kMaxDocumentBytes);
        if (content.read() && !content.text.empty()) {
            // The seed's text is written unchanged, before it is decoded. If writing fails, the
            // caller still gets the seed's value, and the next read tries the seed again.
            if (auto failure = platform::Files::writeText(pathOf(name, base), content.text)) {
                warn(kModule, "read", "File " + name + " could not be written (" + *failure + ").");
            }
            return valueOf(name, decodedDocument(content.text));
        }
    }
    // Also reached when the seed is missing or empty; the result is then false, as for a missing
    // file.
    return valueOf(name, document);
}

bool GVTableToFile::write(const Value& record, const std::optional<std::string>& fileName,
                          std::optional<Folder> folder) const {
    // A nil record is the caller's error and fails the check, unlike encoding or writing trouble,
    // which gives a warning and false.
    check(!record.isNil(), kModule, "write", "table to write is nil!");
    const std::string name = fileName.value_or(kDefaultFileName);
    std::string content;
    try {
        // Encoding is complete before the file is opened, so a record that can't be encoded leaves
        // the old file untouched.
        content = json::encode(record);
    } catch (const AssertionError& e) {
        warn(kModule, "write", "File " + name + " could not be written (" + e.what() + ").");
        return false;
    }
    if (auto failure =
            platform::Files::writeText(pathOf(name, folder.value_or(Folder::Documents)), content)) {
        warn(kModule, "write", "File " + name + " could not be written (" + *failure + ").");
        return false;
    }
    return true;
}

// Renames the file to the first free name and returns that name: "a.json" becomes
// "a.json.corrupt", then "a.json.corrupt2", up to 999. Earlier copies are not overwritten.
std::optional<std::string> GVTableToFile::keepAside(const std::string& fileName,
                                                    Folder folder) const {
    const auto path = pathOf(fileName, folder);
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string aside =
            fileName + ".corrupt" + (attempt == 1 ? "" : std::to_string(attempt));
        const auto target = pathOf(aside, folder);
        if (platform::Files::exists(target)) continue;
        // A failed rename gives up at once instead of trying further names, so an empty result
        // means that nothing was set aside.
        if (platform::Files::rename(path, target)) return std::nullopt;
        return aside;
    }
    return std::nullopt;
}

}  // namespace gv
