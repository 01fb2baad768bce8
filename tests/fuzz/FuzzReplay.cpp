// Replays a fuzz target's seeds and a seeded run of mutations of them, so that ctest exercises
// every reader of outside input under the sanitizers without a coverage-guided fuzzer.
//
//   <target>_replay SEED_DIR [--mutations N] [--seed S] [--max-length BYTES] [--max-ms MS]
//   <target>_replay FILE...          (replays just those inputs, to reproduce a failure)
//
// The entry point is the libFuzzer one, so the same target source also builds as a fuzzer.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// The sanitizers' death callback exists only in a build that links their runtime.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVANE_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZORVANE_SANITIZED 1
#endif
#ifdef ZORVANE_SANITIZED
#include <sanitizer/common_interface_defs.h>
#define ZORVANE_HAS_SANITIZER_CALLBACK 1
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

struct Options {
    std::vector<fs::path> inputs;
    long mutations = 20000;
    std::uint64_t seed = 1;
    std::size_t maxLength = 64 * 1024;
    double maxMs = 2000;
};

// The input being run, written out if a sanitizer stops the process.
const Bytes* current = nullptr;
std::string currentName;

void writeCurrent() {
    if (!current) return;
    const std::string path = "fuzz-failure.bin";
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(current->data()),
              static_cast<std::streamsize>(current->size()));
    std::fprintf(stderr, "\nfuzz replay: failing input (%s, %zu bytes) written to %s\n",
                 currentName.c_str(), current->size(), fs::absolute(path).c_str());
}

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Mutations in the manner of a fuzzer's: bit and byte changes, insertions, deletions, repeats of
// a slice (which is how deep nesting and long runs arise), and splices with another seed.
class Mutator {
public:
    Mutator(std::uint64_t seed, const std::vector<Bytes>& corpus, std::size_t maxLength)
        : random_(seed), corpus_(corpus), maxLength_(maxLength) {}

    Bytes mutate(Bytes data) {
        const int steps = 1 + static_cast<int>(below(4));
        for (int i = 0; i < steps; ++i) step(data);
        if (data.size() > maxLength_) data.resize(maxLength_);
        return data;
    }

private:
    std::size_t below(std::size_t n) { return n == 0 ? 0 : random_() % n; }
    std::uint8_t byte() { return static_cast<std::uint8_t>(random_()); }

    void step(Bytes& data) {
        static constexpr std::string_view kInteresting[] = {
            "{",    "}",    "[",    "]",    "\"",           ":",     ",",      "<",
            ">",    "/",    "\\",   "0",    "-1",           "1e308", "-1e300", "NaN",
            "null", "true", "\xff", "\xc3", "\xed\xa0\x80", "\x00",  "\n",
        };
        switch (below(data.empty() ? 3 : 9)) {
            case 0: {  // insert a random byte
                data.insert(data.begin() + static_cast<long>(below(data.size() + 1)), byte());
                break;
            }
            case 1: {  // insert an interesting token
                const auto token = kInteresting[below(std::size(kInteresting))];
                data.insert(data.begin() + static_cast<long>(below(data.size() + 1)), token.begin(),
                            token.end());
                break;
            }
            case 2: {  // splice in a slice of another input
                if (corpus_.empty()) break;
                const Bytes& other = corpus_[below(corpus_.size())];
                if (other.empty()) break;
                const std::size_t from = below(other.size());
                const std::size_t length =
                    1 + below(std::min<std::size_t>(other.size() - from, 64));
                data.insert(data.begin() + static_cast<long>(below(data.size() + 1)),
                            other.begin() + static_cast<long>(from),
                            other.begin() + static_cast<long>(from + length));
                break;
            }
            case 3:  // flip a bit
                data[below(data.size())] ^= static_cast<std::uint8_t>(1u << below(8));
                break;
            case 4:  // replace a byte
                data[below(data.size())] = byte();
                break;
            case 5: {  // delete a slice
                const std::size_t from = below(data.size());
                const std::size_t length = 1 + below(std::min<std::size_t>(data.size() - from, 16));
                data.erase(data.begin() + static_cast<long>(from),
                           data.begin() + static_cast<long>(from + length));
                break;
            }
            case 6: {  // repeat a short slice many times
                const std::size_t from = below(data.size());
                const std::size_t length = 1 + below(std::min<std::size_t>(data.size() - from, 4));
                const Bytes slice(data.begin() + static_cast<long>(from),
                                  data.begin() + static_cast<long>(from + length));
                const std::size_t times = 1 + below(below(2) == 0 ? 8 : 2000);
                for (std::size_t i = 0; i < times && data.size() < maxLength_; ++i)
                    data.insert(data.begin() + static_cast<long>(from), slice.begin(), slice.end());
                break;
            }
            case 7: {  // cut the input short
                data.resize(below(data.size()));
                break;
            }
            default: {  // swap two bytes
                std::swap(data[below(data.size())], data[below(data.size())]);
                break;
            }
        }
    }

    std::mt19937_64 random_;
    const std::vector<Bytes>& corpus_;
    std::size_t maxLength_;
};

bool run(const Bytes& input, const std::string& name, double maxMs) {
    current = &input;
    currentName = name;
    // Processor time, not wall time: what an input costs, whatever else the machine is doing
    // and however long the disk takes to sync.
    const std::clock_t start = std::clock();
    LLVMFuzzerTestOneInput(input.data(), input.size());
    const double ms = 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    if (ms > maxMs) {
        std::fprintf(stderr, "fuzz replay: %s took %.0f ms of processor time (limit %.0f ms)\n",
                     name.c_str(), ms, maxMs);
        writeCurrent();
        return false;
    }
    current = nullptr;
    return true;
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "fuzz replay: " << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--mutations") {
            options.mutations = std::stol(next());
        } else if (arg == "--seed") {
            options.seed = std::stoull(next());
        } else if (arg == "--max-length") {
            options.maxLength = std::stoul(next());
        } else if (arg == "--max-ms") {
            options.maxMs = std::stod(next());
        } else {
            options.inputs.emplace_back(arg);
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
#ifdef ZORVANE_HAS_SANITIZER_CALLBACK
    __sanitizer_set_death_callback(writeCurrent);
#endif
    const Options options = parse(argc, argv);

    // Seeds: every file of the given folders, and the given files themselves.
    std::vector<std::pair<std::string, Bytes>> seeds;
    bool onlyFiles = true;
    for (const auto& input : options.inputs) {
        if (fs::is_directory(input)) {
            onlyFiles = false;
            std::vector<fs::path> files;
            for (const auto& entry : fs::directory_iterator(input))
                if (entry.is_regular_file()) files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const auto& file : files) seeds.emplace_back(file.string(), readFile(file));
        } else {
            seeds.emplace_back(input.string(), readFile(input));
        }
    }
    if (seeds.empty()) {
        std::cerr << "fuzz replay: no seeds\n";
        return 2;
    }

    for (const auto& [name, bytes] : seeds)
        if (!run(bytes, name, options.maxMs)) return 1;
    if (onlyFiles) {
        std::cout << "fuzz replay: " << seeds.size() << " inputs passed\n";
        return 0;
    }

    std::vector<Bytes> corpus;
    for (const auto& seed : seeds) corpus.push_back(seed.second);
    Mutator mutator(options.seed, corpus, options.maxLength);
    std::mt19937_64 pick(options.seed ^ 0x9e3779b97f4a7c15ULL);
    for (long i = 0; i < options.mutations; ++i) {
        const std::size_t from = pick() % corpus.size();
        const Bytes input = mutator.mutate(corpus[from]);
        if (!run(input, "mutation " + std::to_string(i) + " of " + seeds[from].first,
                 options.maxMs))
            return 1;
    }
    std::cout << "fuzz replay: " << seeds.size() << " seeds and " << options.mutations
              << " mutations passed (seed " << options.seed << ")\n";
    return 0;
}
