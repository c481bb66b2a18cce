#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/U_TextoImpressao.h"
#include "platform/rtl/datetime.h"

// The text routines that only the receipt library carries.

struct TDataHoraDecomposta {
    std::uint16_t Ano = 0;
    std::uint16_t Mes = 0;
    std::uint16_t Dia = 0;
    std::uint16_t Hora = 0;
    std::uint16_t Minuto = 0;
    std::uint16_t Segundo = 0;
    std::uint16_t Milissegundo = 0;
};

// The text repeated; a count of 0 or less gives "".
std::string RepeteTexto(std::string_view texto, int quantidade);
// "Janeiro" ... "Dezembro" for months 1 to 12; "" for any other value.
std::string NomeMes(std::uint8_t mes);
// Zeros in front of the trimmed text, counted as AlinhaDireita counts its blanks.
std::string CompletaZeros(std::string_view texto, int largura);
TDataHoraDecomposta DecompoeDataHora(TDateTime data_hora);
// Modulo-11 check digit with weights 2..peso_maximo from the right. With resto_bruto the sum modulo 11
// ("0".."10"), otherwise 11 minus it, 0 for remainders 0 and 1. A character that is not a digit raises
// EConvertError.
std::string Modulo11(std::string_view numero, int peso_maximo, bool resto_bruto);
// Widens the gaps between words until the text fills the width; a longer text is cut to the width, a
// text without blanks is returned as it is.
std::string JustificaTexto(std::string_view texto, int largura);
