#include "framework_recv/U_TextoImpressao.h"

#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"

std::string RepeteTexto(std::string_view texto, int quantidade) {
    if (quantidade <= 0) return "";
    return DupeString(texto, quantidade);
}

std::string NomeMes(std::uint8_t mes) {
    static const char* const kMeses[12] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                           "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    if (mes < 1 || mes > 12) return "";
    return kMeses[mes - 1];
}

std::string CompletaZeros(std::string_view texto, int largura) {
    return RepeteCaracter('0', largura - Length(texto)) + RetiraEspacos(texto);
}

TDataHoraDecomposta DecompoeDataHora(TDateTime data_hora) {
    TDataHoraDecomposta r;
    DecodeDateTime(data_hora, r.Ano, r.Mes, r.Dia, r.Hora, r.Minuto, r.Segundo, r.Milissegundo);
    return r;
}

std::string Modulo11(std::string_view numero, int peso_maximo, bool resto_bruto) {
    int soma = 0;
    int peso = 2;
    const int n = Length(numero);
    for (int i = n; i >= 1; --i) {
        soma += StrToInt(CharAt(numero, i)) * peso;
        peso = peso >= peso_maximo ? 2 : peso + 1;
    }
    if (resto_bruto) return IntToStr(soma % 11);
    const int digito = 11 - soma % 11;
    return IntToStr(digito > 9 ? 0 : digito);
}

std::string JustificaTexto(std::string_view texto, int largura) {
    const int tamanho = Length(texto);
    if (tamanho >= largura) return Copy(texto, 1, largura);
    std::string r(texto);
    if (Pos(" ", r) == 0) return r;
    int posicao = 1;
    bool sem_espacos = false;
    for (int falta = largura - tamanho; falta > 0; --falta) {
        const int espaco = sem_espacos ? 0 : PosEx(" ", r, posicao);
        if (espaco > 0) {
            Insert(" ", r, espaco + 1);
            posicao = espaco + 2;
        } else {
            // No gap left to the right: the rest of the blanks go in front of the last word.
            sem_espacos = true;
            Insert(" ", r, posicao);
            ++posicao;
        }
    }
    return r;
}
