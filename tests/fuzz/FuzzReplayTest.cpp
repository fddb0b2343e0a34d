// Every input the fuzzers found a fault with, and every hand-made seed, replayed through the fuzz entries.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

/// The files of one folder in name order; none when the folder is not there.
std::vector<fs::path> filesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FuzzReplay : public testing::TestWithParam<fuzz::Target> {};

// A fault found again stops the program under the sanitizers (or an entry's own check), so the test fails
// by not finishing, after a line naming the input.
TEST_P(FuzzReplay, EveryRegressionInputAndSeedReadsWithoutAFault)
{
    const fuzz::Target& target = GetParam();
    const fs::path root(KW_RESOURCE_ROOT);
    const std::vector<fs::path> seeds = filesIn(root / "fuzz" / "seeds" / std::string(target.name));
    EXPECT_FALSE(seeds.empty()) << "every target has hand-made seeds in fuzz/seeds/" << target.name;
    std::vector<fs::path> inputs = filesIn(root / "tests" / "fuzz" / "regressions" / std::string(target.name));
    inputs.insert(inputs.end(), seeds.begin(), seeds.end());
    for (const fs::path& input : inputs) {
        std::fprintf(stderr, "replaying %s\n", input.c_str()); // names the input if it stops the program
        target.run(contents(input));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryReader, FuzzReplay, testing::ValuesIn(fuzz::targets().begin(), fuzz::targets().end()),
                         [](const testing::TestParamInfo<fuzz::Target>& param) { return std::string(param.param.name); });

} // namespace
