// The algorithm the two SAPI 5 drivers share (types 5 and 54): they differ
// only in the voice object they create.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "drivers/sapi5_componente.h"

namespace drivers {

class DriverSapi5 {
public:
    explicit DriverSapi5(FabricaSapi5 padrao) : padrao_(padrao) {}

    bool start(int32_t voz, int32_t velocidade, std::string_view arquivoSaida);
    void speak(std::string_view texto);
    bool busy();
    void stop();
    void end();
    // The voice's server went away during the run.
    bool perdido() const;

    // Tests: the voice object later starts create (null: the default).
    void usaFabrica(FabricaSapi5 fabrica) { fabrica_ = fabrica; }

private:
    FabricaSapi5 padrao_;
    FabricaSapi5 fabrica_ = nullptr;
    std::unique_ptr<VozSapi5> voz_;
};

}  // namespace drivers
