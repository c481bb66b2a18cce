#pragma once

#include <string_view>

// The host's open goods-receipt invoice as the print layouts that number or read it see it: the host's
// invoice row (a cached-updates dataset of the host) and the invoice's rural property. The host
// implements both over its own objects, on the same engine session as the library's "Data_Base", so a
// transaction the library starts and commits there also carries what the host's dataset applies.
// Failures of the host's dataset arrive as std::exception.

// The host's invoice row.
class TNotaEntradaDataSet {
public:
    // The dataset state in the class library's numbering (0 inactive, 1 browse, 2 edit, 3 insert).
    virtual int State() const = 0;
    virtual void Edit() = 0;
    virtual void Post() = 0;
    // Number fields by name; "Field 'X' not found" for a name the row does not have.
    virtual bool FieldIsNull(std::string_view field) const = 0;
    virtual double FieldAsFloat(std::string_view field) const = 0;  // 0 when null
    virtual void SetFieldAsFloat(std::string_view field, double value) = 0;
    virtual bool UpdatesPending() const = 0;
    virtual void CommitUpdates() = 0;
    virtual void CancelUpdates() = 0;

protected:
    ~TNotaEntradaDataSet() = default;
};

class TDadosNotaEntrada {
public:
    virtual TNotaEntradaDataSet& nota() = 0;
    // The rural property of the open invoice; 0 when it has none.
    virtual double id_propriedade_rural() const = 0;

protected:
    ~TDadosNotaEntrada() = default;
};
