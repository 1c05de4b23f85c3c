// The description's new metadata lines as a Turtle reader sees them: serd
// reads the document without an error, and every text a port carries comes
// back byte for byte, whatever characters it holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <serd/serd.h>

#include "tests/support/ManifestHandle.h"
#include "tests/support/ScriptedEngine.h"

namespace {

const DynManifestApi kLinked{lv2_dyn_manifest_open, lv2_dyn_manifest_get_subjects, lv2_dyn_manifest_get_data,
                             lv2_dyn_manifest_close};

const std::string kLv2 = "http://lv2plug.in/ns/lv2core#";
const std::string kRdfs = "http://www.w3.org/2000/01/rdf-schema#";
const std::string kUnits = "http://lv2plug.in/ns/extensions/units#";

// Every statement of a document, its names expanded to full IRIs and its
// literals decoded, grouped by subject.
class ParsedDocument {
public:
    explicit ParsedDocument(const std::string& document) : env_(serd_env_new(nullptr)) {
        SerdReader* reader = serd_reader_new(SERD_TURTLE, this, nullptr, onBase, onPrefix, onStatement, nullptr);
        serd_reader_set_error_sink(reader, onError, this);
        status = serd_reader_read_string(reader, reinterpret_cast<const uint8_t*>(document.c_str()));
        serd_reader_free(reader);
        serd_env_free(env_);
    }

    // The objects of `predicate` on the subject whose lv2:symbol is `symbol`.
    std::vector<std::string> objects(const std::string& symbol, const std::string& predicate) const {
        std::vector<std::string> found;
        for (const auto& [subject, statements] : statements_) {
            if (!has(statements, kLv2 + "symbol", symbol)) continue;
            for (const auto& [p, o] : statements) {
                if (p == predicate) found.push_back(o);
            }
        }
        return found;
    }

    SerdStatus status = SERD_SUCCESS;
    std::vector<std::string> errors;

private:
    using Statements = std::vector<std::pair<std::string, std::string>>;

    static bool has(const Statements& statements, const std::string& predicate, const std::string& object) {
        for (const auto& statement : statements) {
            if (statement == std::make_pair(predicate, object)) return true;
        }
        return false;
    }

    std::string text(const SerdNode* node) const {
        SerdNode expanded = serd_env_expand_node(env_, node);
        const SerdNode& shown = expanded.buf != nullptr ? expanded : *node;
        std::string result(reinterpret_cast<const char*>(shown.buf), shown.n_bytes);
        serd_node_free(&expanded);
        return result;
    }

    static SerdStatus onBase(void* self, const SerdNode* uri) {
        return serd_env_set_base_uri(static_cast<ParsedDocument*>(self)->env_, uri);
    }
    static SerdStatus onPrefix(void* self, const SerdNode* name, const SerdNode* uri) {
        return serd_env_set_prefix(static_cast<ParsedDocument*>(self)->env_, name, uri);
    }
    static SerdStatus onStatement(void* self, SerdStatementFlags, const SerdNode*, const SerdNode* subject,
                                  const SerdNode* predicate, const SerdNode* object, const SerdNode*, const SerdNode*) {
        auto& document = *static_cast<ParsedDocument*>(self);
        const std::string key(reinterpret_cast<const char*>(subject->buf), subject->n_bytes);
        document.statements_[key].emplace_back(document.text(predicate), document.text(object));
        return SERD_SUCCESS;
    }
    static SerdStatus onError(void* self, const SerdError* error) {
        char message[512];
        std::vsnprintf(message, sizeof message, error->fmt, *error->args);
        static_cast<ParsedDocument*>(self)->errors.push_back(message);
        return SERD_SUCCESS;
    }

    SerdEnv* env_;
    std::map<std::string, Statements> statements_;
};

using Strings = std::vector<std::string>;

TEST(DescriptionTurtle, CommentsComeBackByteForByteAndUnitsAndDesignationResolve) {
    const std::vector<const char*> texts = {
        "Level of the input; -60 is off, it's \"dry\"",
        "back\\slash, line\nbreak, return\r, tab\t, bell\x07, unit separator\x1f",
        "5 \xC2\xB5s \xE2\x80\x94 UTF-8 as it is",
        "ends in a backslash\\",
        "",
    };
    std::vector<std::string> labels;
    for (size_t i = 0; i < texts.size(); ++i) labels.push_back("Text" + std::to_string(i));
    EngineScript script{2, 2, {}};
    for (size_t i = 0; i < texts.size(); ++i) {
        script.controls.push_back(
            {KIND_RANGE_B, labels[i].c_str(), 0.5f, 0, 1, 0, {{"comment", texts[i]}, {"lv2unit", "ms"}}});
    }
    script.controls.push_back({KIND_TOGGLE_A, "Enabled", 0, 0, 1, 0,
                               {{"comment", "a \"toggle\""}, {"designation", "lv2:enabled"}, {"default", "1"}}});
    engineScript() = script;
    ManifestHandle handle(kLinked);
    const std::string document = handle.data("");

    const ParsedDocument parsed(document);
    ASSERT_EQ(parsed.status, SERD_SUCCESS) << document;
    EXPECT_EQ(parsed.errors, Strings{}) << document;
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(parsed.objects(labels[i], kRdfs + "comment"), Strings{texts[i]}) << labels[i];
        EXPECT_EQ(parsed.objects(labels[i], kUnits + "unit"), Strings{kUnits + "ms"}) << labels[i];
    }
    EXPECT_EQ(parsed.objects("Enabled", kRdfs + "comment"), Strings{"a \"toggle\""});
    EXPECT_EQ(parsed.objects("Enabled", kLv2 + "designation"), Strings{kLv2 + "enabled"});
    EXPECT_EQ(parsed.objects("Enabled", kLv2 + "default"), Strings{"1.00000"});
}

}  // namespace
