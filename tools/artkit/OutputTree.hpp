#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace artkit {

// The folder a generator writes into (the repository root, or a scratch folder for the check),
// with the list of files written, so they can be compared with the committed ones.
class OutputTree {
public:
    explicit OutputTree(std::filesystem::path root);

    // The full path of a file given relative to the root; its folder is created.
    std::filesystem::path file(const std::string& relative);

    [[nodiscard]] const std::vector<std::string>& written() const { return written_; }
    [[nodiscard]] const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    std::vector<std::string> written_;
};

// Compares every written file with the file of the same relative path under `committedRoot`;
// returns the relative paths that differ or are missing there.
std::vector<std::string> differingFiles(const OutputTree& tree,
                                        const std::filesystem::path& committedRoot);

// The common command line of the generators: "--out DIR" writes into DIR (the repository root by
// default); "--check" writes into DIR and then compares with the committed files, returning 1
// with a list of what differs.
struct GeneratorOptions {
    std::filesystem::path out;
    bool check = false;
    std::string program;  // how the generator was started, for the hint to regenerate
};
GeneratorOptions parseGeneratorOptions(int argc, char** argv);
int finishGenerator(const OutputTree& tree, const GeneratorOptions& options,
                    const std::string& generatorName);

}  // namespace artkit
