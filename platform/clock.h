// The local clock and sleeping.
#pragma once

namespace plat {

struct Data { int ano, mes, dia, diaDaSemana; };  // diaDaSemana: 0 = Sunday
struct Hora { int horas, minutos, segundos, centesimos; };

void dorme(int ms);
Data dataLocal();
Hora horaLocal();
// Milliseconds from an arbitrary start, monotonic.
long long milissegundos();

}  // namespace plat
