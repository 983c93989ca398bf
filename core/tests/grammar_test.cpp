#include <gtest/gtest.h>
#include <tree_sitter/api.h>

extern "C" const TSLanguage* tree_sitter_bash(void);

namespace {

TEST(Grammar, InstallsIntoParserAndParses) {
  TSParser* parser = ts_parser_new();
  ASSERT_TRUE(ts_parser_set_language(parser, tree_sitter_bash()));
  EXPECT_EQ(ts_language_abi_version(tree_sitter_bash()), 15u);
  const char text[] = "ls -la | wc -l";
  TSTree* tree = ts_parser_parse_string(parser, nullptr, text, sizeof text - 1);
  ASSERT_NE(tree, nullptr);
  const TSNode root = ts_tree_root_node(tree);
  EXPECT_STREQ(ts_node_type(root), "program");
  EXPECT_FALSE(ts_node_has_error(root));
  EXPECT_STREQ(ts_node_type(ts_node_named_child(root, 0)), "pipeline");
  ts_tree_delete(tree);
  ts_parser_delete(parser);
}

}  // namespace
