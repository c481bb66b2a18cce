#pragma once

#include <string>
#include <vector>

// The statements the technical-sheet forms share: a sheet's items as a hierarchy (parents first, level by
// level; siblings components, groups, then materials, each kind by its sequence) with the descriptions of
// what each row names and the per-unit texts of its consumptions, read from the sheet that owns the row.
namespace ficha_tecnica {

inline constexpr const char* kColunasItem[] = {
    "       I.ID_FICHA_TECNICA_ITEM, I.ID_FICHA_TECNICA, I.ID_FICHA_TECNICA_COMPONENTE, I.CODIGO_MATERIAL,",
    "       I.CODIGO_UNIDADE_MEDIDA, I.ID_COR, I.ID_PROCESSO, I.ID_FICHA_TECNICA_ITEM_PAI, I.DESCRICAO, I.TIPO,",
    "       I.QUANTIDADE, I.CONSUMO_REAL, I.TIPO_CONSUMO_REAL, I.ESPECIE, I.FORMA_CONSUMO, I.ALTERACAO_PRODUCAO,",
    "       I.TIPO_CONSUMO_PREVISTO, I.SEQUENCIA, I.GERA_ITEM_SUB_OP, I.TIPO_EMBALAGEM,",
    "       DECODE(I.TIPO, 'C', FC.DESCRICAO, 'M', M.NOME, I.DESCRICAO) DESCRICAO_ITEM,",
    "       DECODE(I.TIPO, 'C', 'Componente', 'M', 'Matéria-Prima', 'Grupo') DESCRICAO_TIPO,",
    "       FC.DESCRICAO DESCRICAO_FICHA_COMPONENTE, M.NOME DESCRICAO_MATERIAL, C.DESCRICAO DESCRICAO_COR,",
    "       P.DESCRICAO DESCRICAO_PROCESSO,",
    "       NVL(I.CODIGO_UNIDADE_MEDIDA, '?') DESC_UNIDADE_MEDIDA,",
    "       NVL(F.CODIGO_UNIDADE_MEDIDA, '?') DESC_UNIDADE_MEDIDA_FICHA_TEC, F.FATOR,",
    "       NVL(DECODE(I.TIPO_CONSUMO_PREVISTO, 'U', '1 KG', F.FATOR || ' ' || F.CODIGO_UNIDADE_MEDIDA), '?')",
    "         DESC_CONSUMO_PREVISTO,",
    "       NVL(DECODE(I.TIPO_CONSUMO_REAL, 'P', '1 KG', 'U', '1 PC', F.FATOR || ' ' || F.CODIGO_UNIDADE_MEDIDA), '?')",
    "         DESC_CONSUMO_REAL",
    "  FROM KORVA_PCP.FICHA_TECNICA_ITEM I, KORVA_PCP.FICHA_TECNICA FC, KORVA_PCP.FICHA_TECNICA F,",
    "       KORVA_MAT.MATERIAL M, KORVA_PCP.COR C, KORVA_PCP.PROCESSO P",
    " WHERE FC.ID_FICHA_TECNICA(+) = I.ID_FICHA_TECNICA_COMPONENTE",
    "   AND F.ID_FICHA_TECNICA(+) = I.ID_FICHA_TECNICA",
    "   AND M.CODIGO_MATERIAL(+) = I.CODIGO_MATERIAL",
    "   AND C.ID_COR(+) = I.ID_COR",
    "   AND P.ID_PROCESSO(+) = I.ID_PROCESSO",
    " START WITH I.ID_FICHA_TECNICA_ITEM_PAI IS NULL AND I.ID_FICHA_TECNICA = :id_ficha_tecnica",
    "CONNECT BY PRIOR I.ID_FICHA_TECNICA_ITEM = I.ID_FICHA_TECNICA_ITEM_PAI",
};

// The item query of a sheet (parameter id_ficha_tecnica).
inline std::vector<std::string> LinhasItem() {
    std::vector<std::string> l{"SELECT /*PRG#7207*/ LEVEL \"LEVEL\","};
    l.insert(l.end(), std::begin(kColunasItem), std::end(kColunasItem));
    l.emplace_back(" ORDER BY LEVEL, I.TIPO, I.SEQUENCIA");
    return l;
}

// The items of a component sheet shown below its component node, their level continuing the node's
// (parameters parametro_level, id_ficha_tecnica).
inline std::vector<std::string> LinhasItemComponente() {
    std::vector<std::string> l{"SELECT /*PRG#7207*/ LEVEL \"LEVEL\", LEVEL + :parametro_level \"LEVEL#2\","};
    l.insert(l.end(), std::begin(kColunasItem), std::end(kColunasItem));
    l.emplace_back(" ORDER BY LEVEL, I.TIPO");
    return l;
}

}  // namespace ficha_tecnica
