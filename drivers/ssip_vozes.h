// Reads speech-dispatcher's answer to "SET SELF CLIENT_NAME" followed by
// "LIST SYNTHESIS_VOICES": a "208" line, then "249-NAME\tLANGUAGE\tVARIANT"
// lines ended by one "249 " line. Bytes come in pieces as the socket gives
// them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace drivers {

struct VozSsip {
    std::string nome, lingua;
};

class LeitorVozesSsip {
public:
    enum class Estado { Lendo, Pronto, Erro };

    // Takes the next bytes; Pronto after the list's last line, Erro at an
    // answer that is not the expected one (and for ever after).
    Estado alimenta(std::string_view bytes);
    const std::vector<VozSsip>& vozes() const { return vozes_; }

private:
    Estado linha(std::string_view l);

    Estado estado_ = Estado::Lendo;
    bool nomeAceito_ = false;
    std::string resto_;
    std::vector<VozSsip> vozes_;
};

}  // namespace drivers
