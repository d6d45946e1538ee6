// A compiled statement against the test host: fields, the test functions and
// a few variables, with a fresh global symbol table for every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "CalcTestHost.h"
#include "calc/QueryExpr.h"
#include "calc/SymbolTable.h"

struct EngineResult {
    const char* error = nullptr;
    std::string text;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobalSymbolTable();
        query = std::make_unique<CalcHostQuery<QueryExpr>>();
        CalcTestHost& host = query->host;
        host.SetField(0, "Meier", "Name");
        host.SetField(1, "150", "Betrag");
        host.SetField(2, "Haus", "Ort");
        host.SetField(3, "3", "Zahl");
        host.SetField(4, "", "Frei");
        host.SetField(5, "fix", "Fest", false);
        host.SetField(6, "sechs");
        ASSERT_EQ(host.DefineNames(*query), nullptr);
        for (const char* name : {"a", "b", "c", "x", "y"})
            ASSERT_EQ(query->DefineNumberVariable(name, false, 0), nullptr);
        ASSERT_EQ(query->DefineNumberVariable("PI", false, 3.141592653589793), nullptr);
        ASSERT_EQ(query->DefineTextVariable("TAB", false, "\t"), nullptr);
    }

    // Compiles and evaluates; the text of the value or the first error.
    EngineResult Run(const char* statement) {
        EngineResult result;
        result.error = query->Compile(statement);
        if (result.error) return result;
        std::unique_ptr<char[]> text;
        result.error = query->EvaluateText(text);
        if (!result.error) result.text = text.get();
        return result;
    }

    // The compiled tree as printed lines.
    std::string Tree(const char* statement) {
        if (const char* error = query->Compile(statement)) return std::string("error: ") + error;
        std::ostringstream out;
        query->Print(out);
        return out.str();
    }

    std::unique_ptr<CalcHostQuery<QueryExpr>> query;
};
