#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Module.hpp"
#include "platform/core/Value.hpp"
#include "platform/files/Folders.hpp"

namespace gv {

// Reads and writes one record as one JSON file in one of the platform's folders. Published as the
// global `GVTableToFile`.
class GVTableToFile : public Module {
public:
    using Folder = platform::Folders::Base;
    static constexpr const char* kDefaultFileName = "data.txt";

    // A file to copy into place when the requested one has no text yet.
    struct Seed {
        std::string fileName = kDefaultFileName;
        Folder directory = Folder::Documents;
    };

    // The most a document may hold; a larger file is malformed.
    static constexpr std::size_t kMaxDocumentBytes = 16 * 1024 * 1024;

    // What reading a document found.
    struct Document {
        enum class Outcome {
            Decoded,     // `value` holds the decoding
            Missing,     // no file, or one without text
            Unreadable,  // a file that cannot be read: it must not be written over
            Malformed,   // not JSON, nested too deeply, too large or no regular file
        };
        Outcome outcome = Outcome::Missing;
        Value value;
        std::string reason;  // why it is not Decoded
        // The text held invalid UTF-8, which decoded as U+FFFD.
        bool repairedText = false;
    };

    // Makes the module and publishes it.
    static std::shared_ptr<GVTableToFile> load();

    // Reads and decodes the file, printing nothing.
    Document readDocument(const std::string& fileName, Folder folder = Folder::Documents) const;
    // What `read` (without a seed) answers for a document that readDocument found, printing the
    // warnings of `read`.
    Value valueOf(const std::string& fileName, const Document& document) const;

    // The decoded content of the file; else the decoded copy of the seed file, written into
    // place; else false, with the warning that the file does not exist. Text that is not JSON
    // decodes to nil, with a warning. A file that is there but cannot be read reads as false with
    // a warning of its own, and no seed is copied over it.
    Value read(const std::optional<std::string>& fileName = std::nullopt,
               std::optional<Folder> folder = std::nullopt,
               const std::optional<Seed>& seed = std::nullopt) const;

    // Replaces the file's content with the record's JSON text, whole: the file is written aside
    // and renamed, so a failed write leaves the old content. A failure (the file cannot be
    // written, or the record cannot be encoded) is printed as a warning naming the file and
    // returns false.
    bool write(const Value& record, const std::optional<std::string>& fileName = std::nullopt,
               std::optional<Folder> folder = std::nullopt) const;

    // Moves an unreadable file out of the way, beside itself, under the first free name of
    // fileName + ".corrupt", ".corrupt2" ...; returns that name, or nothing when it could not.
    std::optional<std::string> keepAside(const std::string& fileName,
                                         Folder folder = Folder::Documents) const;

    // The file's text, nothing when it cannot be opened.
    std::optional<std::string> text(const std::string& fileName,
                                    Folder folder = Folder::Documents) const;
};

}  // namespace gv
