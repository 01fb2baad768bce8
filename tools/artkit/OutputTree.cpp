/*
 * Records which files a generator writes and turns that list into a report or a comparison with
 * the committed copies. A run parses its options, asks file() for each path before writing to it,
 * and ends with finishGenerator, which returns 0, or 1 when a check finds differences.
 */
#include "artkit/OutputTree.hpp"

#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

namespace artkit {

OutputTree::OutputTree(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path OutputTree::file(const std::string& relative) {
    std::filesystem::path path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    // The path is recorded on request, before the caller has written anything, and a repeated
    // request is listed and counted again.
    written_.push_back(relative);
    return path;
}

namespace {

std::string contents(const std::filesystem::path& path) {
    // Binary mode leaves line endings untouched, so the comparison is byte for byte.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::vector<std::string> differingFiles(const OutputTree& tree,
                                        const std::filesystem::path& committedRoot) {
    std::vector<std::string> differing;
    for (const std::string& relative : tree.written()) {
        const std::filesystem::path committed = committedRoot / relative;
        // contents() returns an empty string for a file it cannot open, so without the existence
        // test a missing committed file would match an empty generated one.
        if (!std::filesystem::exists(committed) ||
            contents(committed) != contents(tree.root() / relative)) {
            differing.push_back(relative);
        }
    }
    return differing;
}

GeneratorOptions parseGeneratorOptions(int argc, char** argv) {
    GeneratorOptions options;
    options.out = ZORVANE_SOURCE_DIR;
    options.program = argc > 0 ? argv[0] : "";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A trailing --out without a value fails this test and ends in the usage error.
        if (arg == "--out" && i + 1 < argc) {
            options.out = argv[++i];
        } else if (arg == "--check") {
            options.check = true;
        } else {
            throw std::runtime_error("usage: " + std::string(argv[0]) + " [--out DIR] [--check]");
        }
    }
    return options;
}

int finishGenerator(const OutputTree& tree, const GeneratorOptions& options,
                    const std::string& generatorName) {
    if (!options.check) {
        std::cout << generatorName << ": wrote " << tree.written().size() << " files under "
                  << tree.root().string() << "\n";
        return 0;
    }
    const std::vector<std::string> differing = differingFiles(tree, ZORVANE_SOURCE_DIR);
    for (const std::string& relative : differing) {
        std::cerr << generatorName << ": committed file differs from the generator: " << relative
                  << "\n";
    }
    if (!differing.empty()) {
        std::cerr << "Regenerate with: " << options.program << "  (writes into the repository)\n";
        return 1;
    }
    std::cout << generatorName << ": all " << tree.written().size()
              << " committed files match the generator\n";
    return 0;
}

}  // namespace artkit
