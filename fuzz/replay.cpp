// Feeds files to a fuzz target's entry point, the way the fuzzer would, so the
// seed corpus and every input that ever failed run in the ordinary sanitizer
// build without a fuzzing compiler. Arguments: files or folders (every file
// in them). A finding aborts, as under the fuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> archivos;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::directory_iterator(p))
                if (e.is_regular_file()) archivos.push_back(e.path());
        } else {
            archivos.push_back(p);
        }
    }
    std::sort(archivos.begin(), archivos.end());
    for (const auto& p : archivos) {
        std::ifstream f(p, std::ios::binary);
        if (!f) {
            std::fprintf(stderr, "no se puede leer %s\n", p.c_str());
            return 1;
        }
        const std::string d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "%s (%zu bytes)\n", p.c_str(), d.size());
        // A copy of exactly the input's size, so reading past it is caught.
        std::vector<uint8_t> copia(d.begin(), d.end());
        LLVMFuzzerTestOneInput(copia.data(), copia.size());
    }
    std::fprintf(stderr, "%zu entradas\n", archivos.size());
    return 0;
}
