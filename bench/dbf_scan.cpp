// Scanning the feed table: a table of 100,000 feed records (the catalogue's own column layout,
// written through the driver) is walked with first/next, reading one or all fields of each
// record. Reports records per second (items_per_second).
//
//   bench_dbf_scan [benchmark flags]        (RINDLE_BENCH_RECORDS changes the record count)
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "feeds/stored_copy.h"
#include "platform/dbf/table.h"
#include "store/catalogue.h"
#include "store/table_layouts.h"

namespace {

namespace fs = std::filesystem;
using rindle::dbf::Access;
using rindle::dbf::Cursor;
using rindle::dbf::Table;
namespace col = rindle::store::feed_col;

struct ScratchTable {
    ScratchTable() {
        std::string pattern = (fs::temp_directory_path() / "rindle-bench-dbf-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        path = folder / "db1.DBF";
    }
    ~ScratchTable() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
    fs::path path;
};

int recordTarget() {
    if (const char* env = std::getenv("RINDLE_BENCH_RECORDS")) return std::atoi(env);
    return 100000;
}

// Feed records as the add-feed job writes them: realistic lengths of titles, descriptions,
// dates and links, forty directories. None is marked deleted: start-up packs the tables.
void fill(Table& table, int count) {
    Cursor cursor(table);
    for (int id = 1; id <= count; ++id) {
        const std::string n = std::to_string(id);
        cursor.append();
        cursor.set("ID", id);
        cursor.set("TITLE", "Feed number " + n + " \xe2\x80\x94 news and notes");
        cursor.set("DESC", "What feed " + n + " writes about: releases, reviews and the odd essay");
        cursor.set("LBDATE", "17/12/2026 03:14:15");
        cursor.set("FILENAME", rindle::feeds::StoredCopyFileName(id));
        cursor.set("LANGUAGE", id % 3 ? "en-us" : "ru");
        cursor.set("UPDATETIME", "17/12/2026 03:14:15");
        cursor.set("CHECKED", id % 2 == 0);
        cursor.set("ID_DIR", 1 + id % 40);
        cursor.set("LINK", "http://127.0.0.1:8080/feeds/" + n + ".xml");
        cursor.post();
    }
}

struct Fixture {
    Fixture() {
        Table::create(scratch.path, rindle::store::feedTableFields());
        table = std::make_unique<Table>(scratch.path);
        table->open(Access::Exclusive);
        fill(*table, recordTarget());
        table->close();
        table->open(Access::Shared);
        records = table->recordCount();
    }
    ScratchTable scratch;
    std::unique_ptr<Table> table;
    int records = 0;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void finish(benchmark::State& state, int seen) {
    if (seen != fixture().records) state.SkipWithError("the scan missed records");
    state.SetItemsProcessed(state.iterations() * fixture().records);
    state.counters["records"] = fixture().records;
}

// The plain scan: first/next reading the ID of every record.
void BM_ScanId(benchmark::State& state) {
    Table& table = *fixture().table;
    int seen = 0;
    for (auto _ : state) {
        Cursor cursor(table);
        seen = 0;
        double sum = 0;
        for (bool more = cursor.first(); more; more = cursor.next()) {
            sum += cursor.number(col::ID);
            ++seen;
        }
        benchmark::DoNotOptimize(sum);
    }
    finish(state, seen);
}

// What the tree loader and the refresh job read of each record: ID, title and directory.
void BM_ScanIdTitleDir(benchmark::State& state) {
    Table& table = *fixture().table;
    int seen = 0;
    for (auto _ : state) {
        Cursor cursor(table);
        seen = 0;
        for (bool more = cursor.first(); more; more = cursor.next()) {
            benchmark::DoNotOptimize(cursor.number(col::ID));
            benchmark::DoNotOptimize(cursor.text(col::TITLE));
            benchmark::DoNotOptimize(cursor.number(col::ID_DIR));
            ++seen;
        }
    }
    finish(state, seen);
}

// Every field of every record as display text.
void BM_ScanAllFieldsAsText(benchmark::State& state) {
    Table& table = *fixture().table;
    const int fieldCount = static_cast<int>(table.fields().size());
    int seen = 0;
    for (auto _ : state) {
        Cursor cursor(table);
        seen = 0;
        for (bool more = cursor.first(); more; more = cursor.next()) {
            for (int i = 0; i < fieldCount; ++i) benchmark::DoNotOptimize(cursor.text(i));
            ++seen;
        }
    }
    finish(state, seen);
}

// Finding one feed by ID near the end of the table (a linear search).
void BM_LocateLastId(benchmark::State& state) {
    Table& table = *fixture().table;
    const double id = recordTarget();
    for (auto _ : state) {
        Cursor cursor(table);
        if (!cursor.locate(id)) state.SkipWithError("ID not found");
    }
    finish(state, fixture().records);
}

// Opening the table: reading the file, checking the header, counting the live records.
void BM_Open(benchmark::State& state) {
    Table table(fixture().scratch.path);
    for (auto _ : state) {
        table.open(Access::Shared);
        table.close();
    }
    finish(state, fixture().records);
}

BENCHMARK(BM_ScanId)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanIdTitleDir)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanAllFieldsAsText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocateLastId)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
