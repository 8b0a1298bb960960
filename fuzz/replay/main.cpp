// Runs a fuzz target's entry point once on each file of its kept corpus, so
// that every crash or hang the fuzzer found stays a test in the normal build.
//   replay_<target> FILE|DIR...
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

bool executa(const std::filesystem::path& arquivo) {
    std::ifstream f(arquivo, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "cannot read %s\n", arquivo.c_str());
        return false;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    std::printf("%s (%zu bytes)\n", arquivo.c_str(), bytes.size());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    bool ok = argc > 1;
    for (int i = 1; i < argc; ++i) {
        std::error_code erro;
        if (std::filesystem::is_directory(argv[i], erro)) {
            std::vector<std::filesystem::path> arquivos;
            for (const auto& e : std::filesystem::directory_iterator(argv[i]))
                if (e.is_regular_file()) arquivos.push_back(e.path());
            if (arquivos.empty()) ok = false;
            for (const auto& a : arquivos) ok = executa(a) && ok;
        } else {
            ok = executa(argv[i]) && ok;
        }
    }
    return ok ? 0 : 1;
}
