// Reading and storing feeds: every feed of a folder is loaded from disk with LoadFeedDocument
// and its channel information read (BM_Read); the same plus writing its stored copy
// (windows-1251, stylesheet instruction, CR LF) as the add and refresh jobs do (BM_ReadStore).
// BM_Serialize/<encoding> takes the documents already loaded and only serialises them, to
// show what writing windows-1251 costs against writing UTF-8 by the same writer.
// Reports input bytes per second; one iteration is one pass over the whole folder.
//
//   bench_read_store [benchmark flags] FEEDS_DIR     (or RINDLE_BENCH_FEEDS=FEEDS_DIR)
//
// bench/read_store_vs_xmllint.sh generates feeds with feedfarm and sets this against
// `xmllint --noout` over the same files.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "feeds/feed_reader.h"
#include "feeds/stored_copy.h"
#include "platform/prompter.h"

namespace {

namespace fs = std::filesystem;

class SilentPrompter : public rindle::platform::Prompter {
public:
    void message(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    bool confirm(const std::string&) override { return false; }
};

struct Corpus {
    std::vector<fs::path> files;
    std::int64_t bytes = 0;
};

Corpus& corpus() {
    static Corpus c;
    return c;
}

struct ScratchApp {
    ScratchApp() {
        std::string pattern = (fs::temp_directory_path() / "rindle-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
        fs::create_directories(path / "Feeds");
    }
    ~ScratchApp() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

void BM_Read(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& file : corpus().files) {
            auto loaded = rindle::feeds::LoadFeedDocument(file.string());
            if (!loaded.ok()) return state.SkipWithError(loaded.error.c_str());
            benchmark::DoNotOptimize(rindle::feeds::ReadChannelInfo(loaded.document));
        }
    }
    state.SetBytesProcessed(state.iterations() * corpus().bytes);
    state.counters["feeds"] = static_cast<double>(corpus().files.size());
}

void BM_ReadStore(benchmark::State& state) {
    ScratchApp app;
    SilentPrompter prompter;
    for (auto _ : state) {
        int id = 0;
        for (const auto& file : corpus().files) {
            auto loaded = rindle::feeds::LoadFeedDocument(file.string());
            if (!loaded.ok()) return state.SkipWithError(loaded.error.c_str());
            benchmark::DoNotOptimize(rindle::feeds::ReadChannelInfo(loaded.document));
            auto stored = rindle::feeds::StoreFeedCopy(
                loaded.document, app.path, rindle::feeds::StoredCopyFileName(++id), prompter);
            if (!stored.ok) return state.SkipWithError(stored.error.c_str());
        }
    }
    state.SetBytesProcessed(state.iterations() * corpus().bytes);
    state.counters["feeds"] = static_cast<double>(corpus().files.size());
}

void BM_Serialize(benchmark::State& state, const char* encoding) {
    std::vector<rindle::platform::xml::Document> documents;
    for (const auto& file : corpus().files) {
        auto loaded = rindle::feeds::LoadFeedDocument(file.string());
        if (!loaded.ok()) return state.SkipWithError(loaded.error.c_str());
        documents.push_back(std::move(loaded.document));
    }
    std::string text, error;
    for (auto _ : state) {
        for (const auto& document : documents) {
            if (!document.saveToString(encoding, text, &error))
                return state.SkipWithError(error.c_str());
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * corpus().bytes);
    state.counters["feeds"] = static_cast<double>(corpus().files.size());
}

BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadStore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Serialize, windows1251, "windows-1251")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Serialize, utf8, "UTF-8")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    fs::path folder;
    if (argc > 1)
        folder = argv[1];
    else if (const char* env = std::getenv("RINDLE_BENCH_FEEDS"))
        folder = env;
    if (folder.empty() || !fs::is_directory(folder)) {
        std::fprintf(stderr, "usage: %s [benchmark flags] FEEDS_DIR (or RINDLE_BENCH_FEEDS)\n",
                     argv[0]);
        return 2;
    }
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".xml") continue;
        corpus().files.push_back(entry.path());
        corpus().bytes += static_cast<std::int64_t>(entry.file_size());
    }
    std::sort(corpus().files.begin(), corpus().files.end());
    if (corpus().files.empty()) {
        std::fprintf(stderr, "no .xml files in %s\n", folder.c_str());
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
