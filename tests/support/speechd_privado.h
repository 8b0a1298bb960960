// A private speech-dispatcher for one test (or benchmark): started by
// speechd_privado.sh in a temporary folder, reached through SPEECHD_ADDRESS,
// and every process of it ended by PID when the object goes.
#pragma once

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/support/temporario.h"

namespace teste {

class ServidorSpeechd {
public:
    ServidorSpeechd() {
        const std::string cmd = "bash '" + script() + "' inicia '" + dir_.str() + "' >'" + dir_.str() +
                                "/inicio.txt' 2>&1";
        iniciado_ = std::system(cmd.c_str()) == 0;
        if (iniciado_) endereco_.emplace("SPEECHD_ADDRESS", "unix_socket:" + dir_.str() + "/run/speechd.sock");
    }
    ~ServidorSpeechd() {
        endereco_.reset();
        const std::string cmd = "bash '" + script() + "' termina '" + dir_.str() + "'";
        [[maybe_unused]] int r = std::system(cmd.c_str());
    }
    ServidorSpeechd(const ServidorSpeechd&) = delete;
    ServidorSpeechd& operator=(const ServidorSpeechd&) = delete;

    bool iniciado() const { return iniciado_; }
    std::string log() const {
        std::ifstream f(dir_.caminho() / "inicio.txt");
        return {std::istreambuf_iterator<char>(f), {}};
    }
    // Kills the server itself at once, as a crash would.
    void mata() const {
        std::ifstream f(dir_.caminho() / "speechd.pid");
        long pid = 0;
        if (f >> pid && pid > 0) ::kill(static_cast<pid_t>(pid), SIGKILL);
    }

private:
    static std::string script() { return std::string(TEVILA_SOURCE_DIR) + "/tests/support/speechd_privado.sh"; }

    DiretorioTemporario dir_;
    bool iniciado_ = false;
    std::optional<Ambiente> endereco_;
};

}  // namespace teste
