// TIniList against inih (ini_parse) and SimpleIni (LoadFile, SetValue, Delete) on
// generated INI files of 10 thousand and 1 million lines. Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "support/TempDir.h"
#include <ini.h>
#include <SimpleIni.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "IniList/IniList.h"

namespace {

constexpr int kKeysPerSection = 9;  // + header + empty line = 11 lines a section
// The order counts: sizeIndex gives the first size slot 0, and printEditTimes reads the second.
// The static arrays of loaded files have two slots, so a third size would need changes there too.
const int kSizes[] = {10000, 1000000};

// Set in main before the files are generated; the benchmarks build their paths from it.
std::string gDir;
std::string fileFor(int lines) { return gDir + "/gen" + std::to_string(lines) + ".ini"; }
std::string sectionName(int i) { return "Section" + std::to_string(i); }
// The two lines taken off are the comment and the empty line at the top. For 10000 lines this
// gives 9998 / 11 = 908 sections, so the file really has 9990 lines; for 1000000 it gives 90908
// sections and 999990 lines.
int sectionsFor(int lines) { return (lines - 2) / (kKeysPerSection + 2); }

// Opened in binary mode so that the CR LF pairs reach the disk as written. Sections are numbered
// from 0 and keys from 0 to 8.
void generate(int lines) {
    FILE* f = std::fopen(fileFor(lines).c_str(), "wb");
    if (f == nullptr) std::abort();
    std::fputs("; generated\r\n\r\n", f);
    int sections = sectionsFor(lines);
    for (int s = 0; s < sections; ++s) {
        std::fprintf(f, "[%s]\r\n", sectionName(s).c_str());
        for (int k = 0; k < kKeysPerSection; ++k)
            std::fprintf(f, "Key%d=Value %d of section %d\r\n", k, k, s);
        std::fputs("\r\n", f);
    }
    std::fclose(f);
}

int sizeIndex(int lines) { return lines == kSizes[0] ? 0 : 1; }

// One loaded list and one loaded SimpleIni per size, shared by the edit benchmarks.
IniList::TIniList* loadedList(int lines) {
    // Filled on first use and kept until the program ends. Callers fetch the list before their
    // timed loop, so loading is not part of the edit figures. Since it is shared, each benchmark
    // has to leave the content as it found it.
    static std::unique_ptr<IniList::TIniList> lists[2];
    auto& l = lists[sizeIndex(lines)];
    if (!l) {
        l = std::make_unique<IniList::TIniList>(nullptr);
        l->SetIniFilename(fileFor(lines));
        if (!l->LoadFromFile()) std::abort();
    }
    return l.get();
}

CSimpleIniA* loadedSimple(int lines) {
    static std::unique_ptr<CSimpleIniA> inis[2];
    auto& s = inis[sizeIndex(lines)];
    if (!s) {
        s = std::make_unique<CSimpleIniA>();
        s->SetUnicode(true);
        // SimpleIni reports errors as negative codes; zero and above are success.
        if (s->LoadFile(fileFor(lines).c_str()) < 0) std::abort();
    }
    return s.get();
}

// ---- Loading ----------------------------------------------------------------------

void BM_IniList_LoadFromFile(benchmark::State& st) {
    int lines = static_cast<int>(st.range(0));
    IniList::TIniList ini(nullptr);
    ini.SetIniFilename(fileFor(lines));
    // The same list is loaded again in each round, so replacing the previous content is part of
    // the time.
    for (auto _ : st) benchmark::DoNotOptimize(ini.LoadFromFile());
}

void BM_SimpleIni_LoadFile(benchmark::State& st) {
    int lines = static_cast<int>(st.range(0));
    for (auto _ : st) {
        // A new object each round, because SimpleIni merges a further load into the data it
        // already holds. Its construction and destruction are therefore timed too.
        CSimpleIniA ini;
        ini.SetUnicode(true);
        benchmark::DoNotOptimize(ini.LoadFile(fileFor(lines).c_str()));
    }
}

// Counts the keys and stores nothing, so inih is measured for parsing alone. It must return
// nonzero, since inih takes 0 as an error. The smaller file gives 908 * 9 = 8172 calls.
int countHandler(void* user, const char*, const char*, const char*) {
    ++*static_cast<long*>(user);
    return 1;
}

void BM_inih_ini_parse(benchmark::State& st) {
    int lines = static_cast<int>(st.range(0));
    for (auto _ : st) {
        long n = 0;
        benchmark::DoNotOptimize(ini_parse(fileFor(lines).c_str(), countHandler, &n));
        benchmark::DoNotOptimize(n);
    }
}

// ---- Counting ---------------------------------------------------------------------

void BM_IniList_SectionCount(benchmark::State& st) {
    auto* ini = loadedList(static_cast<int>(st.range(0)));
    for (auto _ : st) benchmark::DoNotOptimize(ini->SectionCount());
}

void BM_SimpleIni_SectionCount(benchmark::State& st) {
    auto* ini = loadedSimple(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        // SimpleIni is asked for the full list of names, so building that list is part of its
        // time.
        CSimpleIniA::TNamesDepend sections;
        ini->GetAllSections(sections);
        benchmark::DoNotOptimize(sections.size());
    }
}

void BM_IniList_KeyCount(benchmark::State& st) {
    int lines = static_cast<int>(st.range(0));
    auto* ini = loadedList(lines);
    // Numbering starts at 0, so the last section of the smaller file is Section907. A search from
    // the front of the file has its longest way there.
    std::string last = sectionName(sectionsFor(lines) - 1);
    for (auto _ : st) benchmark::DoNotOptimize(ini->KeyCount(last));
}

void BM_SimpleIni_KeyCount(benchmark::State& st) {
    int lines = static_cast<int>(st.range(0));
    auto* ini = loadedSimple(lines);
    std::string last = sectionName(sectionsFor(lines) - 1);
    for (auto _ : st) benchmark::DoNotOptimize(ini->GetSectionSize(last.c_str()));
}

// ---- Edits (each a single edit of the last section) ---------------------------------

void BM_IniList_WriteString(benchmark::State& st) {
    int lines = static_cast<int>(st.range(0));
    auto* ini = loadedList(lines);
    std::string last = sectionName(sectionsFor(lines) - 1);
    for (auto _ : st) {
        ini->WriteString(last, "NewKey", "new value");
        // The key is taken out again off the clock, so each round inserts a new key instead of
        // overwriting one, and the shared list ends as it was loaded.
        st.PauseTiming();
        ini->DeleteKey(last, "NewKey");
        st.ResumeTiming();
    }
}

void BM_SimpleIni_SetValue(benchmark::State& st) {
    int lines = static_cast<int>(st.range(0));
    auto* ini = loadedSimple(lines);
    std::string last = sectionName(sectionsFor(lines) - 1);
    for (auto _ : st) {
        ini->SetValue(last.c_str(), "NewKey", "new value");
        // The same untimed removal as on the TIniList side, so both insert a new key each round.
        st.PauseTiming();
        ini->Delete(last.c_str(), "NewKey");
        st.ResumeTiming();
    }
}

void BM_IniList_DeleteKey(benchmark::State& st) {
    int lines = static_cast<int>(st.range(0));
    auto* ini = loadedList(lines);
    std::string last = sectionName(sectionsFor(lines) - 1);
    for (auto _ : st) {
        // The key to delete is put in off the clock; without it, rounds after the first would find
        // nothing to delete.
        st.PauseTiming();
        ini->WriteString(last, "NewKey", "new value");
        st.ResumeTiming();
        ini->DeleteKey(last, "NewKey");
    }
}

void BM_SimpleIni_Delete(benchmark::State& st) {
    int lines = static_cast<int>(st.range(0));
    auto* ini = loadedSimple(lines);
    std::string last = sectionName(sectionsFor(lines) - 1);
    for (auto _ : st) {
        st.PauseTiming();
        ini->SetValue(last.c_str(), "NewKey", "new value");
        st.ResumeTiming();
        ini->Delete(last.c_str(), "NewKey");
    }
}

// SimpleIni has no separator change; the figure stands against the 10 ms goal.
void BM_IniList_SetSeparator(benchmark::State& st) {
    auto* ini = loadedList(static_cast<int>(st.range(0)));
    bool colon = false;
    for (auto _ : st) {
        // Switching each round makes each call a real change; setting the same separator again
        // would not measure one.
        colon = !colon;
        ini->SetSeparator(colon ? ':' : '=');
    }
    // After an odd number of rounds the shared list is left with the colon, so the equals sign is
    // restored for whatever runs next.
    ini->SetSeparator('=');
}

// The size reaches the benchmark as st.range(0) and also becomes part of its name, as in
// "BM_IniList_KeyCount/10000", which the lookups by name build on.
void sizes(benchmark::internal::Benchmark* b) {
    for (int s : kSizes) b->Arg(s);
    b->Unit(benchmark::kMillisecond)->MinTime(0.2);
}

BENCHMARK(BM_IniList_LoadFromFile)->Apply(sizes);
BENCHMARK(BM_SimpleIni_LoadFile)->Apply(sizes);
BENCHMARK(BM_inih_ini_parse)->Apply(sizes);
BENCHMARK(BM_IniList_SectionCount)->Apply(sizes);
BENCHMARK(BM_SimpleIni_SectionCount)->Apply(sizes);
BENCHMARK(BM_IniList_KeyCount)->Apply(sizes);
BENCHMARK(BM_SimpleIni_KeyCount)->Apply(sizes);
BENCHMARK(BM_IniList_WriteString)->Apply(sizes);
BENCHMARK(BM_SimpleIni_SetValue)->Apply(sizes);
BENCHMARK(BM_IniList_DeleteKey)->Apply(sizes);
BENCHMARK(BM_SimpleIni_Delete)->Apply(sizes);
BENCHMARK(BM_IniList_SetSeparator)->Apply(sizes);

// Single edits of the middle file size, against the goal.
void printEditTimes(const qw_bench::RatioReporter& rep) {
    std::printf("\nSingle edits of the %d-line file (goal: under 10 ms each)\n", kSizes[1]);
    for (const char* name : {"BM_IniList_WriteString", "BM_IniList_DeleteKey", "BM_IniList_SetSeparator"}) {
        const double s = rep.Seconds(std::string(name) + "/" + std::to_string(kSizes[1]));
        // A negative time is skipped and prints no line. The offset of 3 drops the "BM_" prefix.
        if (s >= 0) std::printf("  %-24s %8.3f ms\n", name + 3, s * 1e3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Has to stay in scope for the whole run, because the load benchmarks open the files by path
    // in each round.
    qw_test_support::TempDir dir("bench-inilist");
    gDir = dir.Path();
    for (int s : kSizes) generate(s);

    qw_bench::RatioReporter rep("Ratios (TIniList time / peer time; below 1 means TIniList is faster)");
    struct Pair { const char* ours; const char* peer; };
    const Pair pairs[] = {
        {"BM_IniList_LoadFromFile", "BM_SimpleIni_LoadFile"},
        {"BM_IniList_LoadFromFile", "BM_inih_ini_parse"},
        {"BM_IniList_SectionCount", "BM_SimpleIni_SectionCount"},
        {"BM_IniList_KeyCount", "BM_SimpleIni_KeyCount"},
        {"BM_IniList_WriteString", "BM_SimpleIni_SetValue"},
        {"BM_IniList_DeleteKey", "BM_SimpleIni_Delete"},
    };
    // Two sizes times six pairs give twelve ratios. They are registered before the run, and both
    // names of a pair get the same size suffix.
    for (int size : kSizes)
        for (const Pair& p : pairs) {
            const std::string n = "/" + std::to_string(size);
            rep.Compare(p.ours + n, p.peer + n, std::to_string(size) + " lines  " + (p.ours + 3) + " / " + (p.peer + 3));
        }
    const int rc = qw_bench::RunBenchmarks(argc, argv, rep);
    // Comes after the run because the reporter has no times before it; the benchmarks' result code
    // is still what the program returns.
    printEditTimes(rep);
    return rc;
}
