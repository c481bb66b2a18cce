#include "framework/NumEdit.h"

#include <algorithm>

#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"

TNumEdit::TNumEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
    FAlignment = taRightJustify;
}

void TNumEdit::SetDecimals(int value) {
    const double atual = Value();
    FDecimals = std::clamp(value, 0, 255);
    SetValue(atual);
}

void TNumEdit::SetShowSeparator(bool value) {
    FShowSeparator = value;
    Invalidate();
}

double TNumEdit::Value() const {
    const std::string texto = Text();
    if (texto == Name()) return 0;
    const char separador = FormatSettings.DecimalSeparator;
    std::string digitos = "0";
    bool tem_separador = false;
    for (char c : texto) {
        if (c >= '0' && c <= '9') {
            digitos += c;
        } else if (c == separador && !tem_separador) {
            digitos += c;
            tem_separador = true;
        }
    }
    double v = StrToFloat(digitos);
    if (digitos != "0" && !texto.empty() && texto[0] == '-') v = -v;
    return v;
}

std::string TNumEdit::TextoFixo(double value) const {
    return FloatToStrF(value, ffFixed, 18, FDecimals);
}

void TNumEdit::SetValue(double value) {
    SetText(TextoFixo(value));
    if (Focused()) SelectAll();
    Invalidate();
}

void TNumEdit::SetAlignment(TAlignment value) {
    TCustomEdit::SetAlignment(value);
    if (Focused()) SelectAll();
}

void TNumEdit::KeyPress(char32_t& key) {
    TCustomEdit::KeyPress(key);
    if (key == 0) return;
    const char32_t separador = static_cast<unsigned char>(FormatSettings.DecimalSeparator);
    if (key == U',' || key == U'.') key = separador;

    const bool digito = key >= U'0' && key <= U'9';
    const bool area_de_transferencia = key == 3 || key == 22 || key == 24;
    bool permitida = digito || key == separador || key == U'-' || key == 8 || area_de_transferencia;
    // Nothing goes in front of the minus sign but the sign key itself.
    if (permitida && Value() < 0 && SelStart() == 0 && SelLength() == 0 && key != U'-') permitida = false;
    if (key == separador && FDecimals == 0) permitida = false;
    if (!permitida) {
        key = 0;
        Beep();
        return;
    }

    const std::string texto = Text();
    const int tamanho = Length(texto);
    const bool tudo_selecionado = SelLength() == tamanho;

    if (key == U'-') {
        if (tudo_selecionado) return;
        const double v = Value();
        int caret = SelStart();
        if (v > 0) {
            SetText("-" + texto);
            SetSelStart(caret + 1);
        } else if (v < 0) {
            SetText(Copy(texto, 2, tamanho));
            SetSelStart(std::max(0, caret - 1));
        }
        key = 0;
        return;
    }

    std::string sep_texto;
    AppendUtf8(sep_texto, separador);
    const int pos_separador = Pos(sep_texto, texto);

    if (key == separador) {
        if (pos_separador > 0 && !tudo_selecionado) {
            SetSelStart(pos_separador);
            key = 0;
            return;
        }
        if (!tudo_selecionado && tamanho - SelStart() > FDecimals) {
            const int caret = SelStart();
            SetText(Copy(texto, 1, caret + FDecimals));
            SetSelStart(caret);
        }
        return;
    }

    if (digito && pos_separador > 0 && SelStart() >= pos_separador && SelLength() == 0 &&
        tamanho - pos_separador >= FDecimals) {
        const int caret = SelStart();
        if (caret < tamanho) {
            // The new digit takes the place of the last one.
            SetText(Copy(texto, 1, tamanho - 1));
            SetSelStart(caret);
        } else {
            key = 0;
            Beep();
        }
    }
}

void TNumEdit::DoEnter() {
    SetText(TextoFixo(Value()));
    TCustomEdit::DoEnter();
    SelectAll();
}

void TNumEdit::DoExit() {
    const double v = Value();
    // Both bounds 0 is no range. A bound of 0 is left out only where it would leave no value at all
    // (minimum 5 with maximum 0 is "at least 5", minimum 0 with maximum -5 "at most -5").
    const bool com_minimo = !(MinValue == 0 && MaxValue < 0);
    const bool com_maximo = !(MaxValue == 0 && MinValue > 0);
    const bool fora =
        (MinValue != 0 || MaxValue != 0) && ((com_maximo && v > MaxValue) || (com_minimo && v < MinValue));
    if (fora) {
        if (OnOutOfRange)
            vcl::Fire(OnOutOfRange, this);
        else
            Beep();
        SelectAll();
        SetFocus();
        return;
    }
    Invalidate();
    TCustomEdit::DoExit();
}

void TNumEdit::Paint() {
    if (Focused()) return;
    TCanvas& c = Canvas();
    const std::string texto = FloatToStrF(Value(), FShowSeparator ? ffNumber : ffFixed, 18, FDecimals);
    c.Font = Font;
    if (!Enabled()) c.Font.Color = clGrayText;
    TRect area{0, 0, Width, Height};
    if (BorderStyle == bsSingle && !Ctl3D) {
        c.Brush.Color = clWindowFrame;
        c.FrameRect(area);
        area = TRect{area.Left + 1, area.Top + 1, area.Right - 1, area.Bottom - 1};
    }
    c.Brush.Color = Color;
    c.FillRect(area);
    // The edit's own left margin is nil in this window, so the left margin is the border's.
    const int margem_topo = BorderStyle == bsNone ? 0 : (Ctl3D ? 1 : 2);
    const int margem_esquerda = margem_topo;
    const int largura = c.TextWidth(texto);
    int x = margem_esquerda;
    if (FAlignment == taRightJustify)
        x = area.Right - largura - margem_esquerda - 1;
    else if (FAlignment == taCenter)
        x = (area.Left + area.Right) / 2 - largura / 2;
    c.TextRect(area, x, margem_topo, texto);
}
