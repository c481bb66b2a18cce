#pragma once

#include <string>
#include <vector>

#include "platform/db/datasource.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

// The always empty statement over which a criteria dataset holds its rows in the cached buffer only.
extern const char* const kSQLCriterios;
// Comment statements that make a criteria dataset editable in memory; nothing is ever applied.
void PreparaCriterios(TQuery& criterios, TUpdateSQL& update_object);

// The filter dialog of the list bases: a grid of criteria rows (connector, field, operator, one or two
// values) from which it writes the WHERE part of the list's statement between its marker lines, tests it
// and reopens the list. Every value the user types reaches the database as a bound parameter.
class TF_FiltroGlobal2 : public TForm {
    VCL_CLASS(TF_FiltroGlobal2)
public:
    explicit TF_FiltroGlobal2(TComponent* AOwner);

    TPanel* Panel_ToolBar = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TSpeedButton* B_OK = nullptr;
    TSpeedButton* B_Cancela = nullptr;
    TQuery* Q_Criterio = nullptr;
    TUpdateSQL* Upd_Criterio = nullptr;
    TDataSource* DS_Criterio = nullptr;
    TGroupBox* GroupBox1 = nullptr;  // "Critério de Seleção"
    TLabel* Label1 = nullptr;        // "Campo"
    TLabel* Label2 = nullptr;        // "Operador"
    TLabel* Label3 = nullptr;        // "Valor"
    TDBCtrlGrid* DBCtrlGrid1 = nullptr;
    TDBComboBox* DBComboBox3 = nullptr;  // CONECTOR
    TDBComboBox* DBComboBox1 = nullptr;  // CAMPO
    TDBComboBox* DBComboBox2 = nullptr;  // OPERADOR
    TDBEdit* DBEdit1 = nullptr;          // VALOR1
    TDBEdit* DBEdit2 = nullptr;          // VALOR2
    TDBNavigator* DBNavigator1 = nullptr;
    TQuery* QryTeste = nullptr;

    // The list query's own parameters as they were when the dialog opened (values, names and types).
    TParams ParametersValues;
    std::string CampoDefault;
    bool OK = false;

    // Runs the dialog; on OK rewrites, tests and reopens the query and sets OK.
    void Filtro(TQuery* MTable);

    virtual void B_OKClick(TObject* Sender);
    virtual void B_CancelaClick(TObject* Sender);
    virtual void Q_CriterioNewRecord(TDataSet* DataSet);
    virtual void DBComboBox2Change(TObject* Sender);
    virtual void DBEdit1Click(TObject* Sender);
    virtual void DBEdit2Click(TObject* Sender);

private:
    struct Bound {
        std::string name;
        TFieldType type;
        Variant value;
    };
    // The criteria rows as statement lines, with the values they bind; raises EAbort after the
    // invalid-date message.
    std::vector<std::string> CriteriaLines(TQuery* MTable, const std::vector<std::string>& taken,
                                           std::vector<Bound>& values);
    void BindAll(TQuery& query, const std::vector<Bound>& values) const;
};
