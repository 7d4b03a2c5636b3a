/*
 * Checks the stored form of the security password without any dialogue. Profile element 25 holds
 * nothing, a plain password from before, or a verifier with a salted hash, and the functions
 * tested must tell these apart on their own. The tests follow a value through making, checking,
 * measuring and sealing, the step that replaces a plain password by its verifier.
 */
#include "setup/security_password.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrel::setup {
namespace {

// The functions take a whole profile but are tested here through element 25 alone; the rest stays
// empty.
data::Profile WithElement25(const std::string& value) {
  data::Profile profile{};
  profile[25] = value;
  return profile;
}

TEST(PasswordVerifier, MatchesIgnoringLetterCaseOnly) {
  const data::Profile profile = WithElement25(MakePasswordVerifier("Kes7rel!"));
  struct Case {
    const char* typed;
    bool matches;
  } cases[] = {
      {"Kes7rel!", true},  {"KES7REL!", true},   {"kes7rel!", true},   {"kEs7ReL!", true},
      {"Kes7rel?", false}, {"Kes7rel", false},   {"Kes7rel!!", false}, {"", false},
      {"Kes8rel!", false}, {" Kes7rel!", false},
  };
  // Letter case is the one difference allowed. A missing or added character, a leading blank and
  // an empty answer are all refused.
  for (const Case& c : cases) {
    EXPECT_EQ(VerifySecurityPassword(profile, c.typed), c.matches) << c.typed;
  }
}

TEST(PasswordVerifier, IsASaltedHashThatFitsAProfileLine) {
  const std::string first = MakePasswordVerifier("letmein");
  const std::string second = MakePasswordVerifier("letmein");
  EXPECT_NE(first, second) << "each verifier needs its own salt";
  EXPECT_TRUE(first.starts_with("$kl1$7$$argon2id$")) << first;
  EXPECT_EQ(first.find("letmein"), std::string::npos);
  EXPECT_EQ(first.find("LETMEIN"), std::string::npos);
  // The verifier is kept as one line of the profile file, so a line break or a quotation mark in
  // it could spoil the reading of that file.
  EXPECT_EQ(first.find_first_of("\r\n\""), std::string::npos);
  EXPECT_LT(first.size(), 128u);
  EXPECT_TRUE(IsPasswordVerifier(first));
  EXPECT_TRUE(VerifySecurityPassword(WithElement25(second), "LetMeIn"));
}

TEST(PasswordVerifier, TamperedHashIsRefused) {
  std::string verifier = MakePasswordVerifier("secret");
  // The reference changes the verifier in place, and the choice between A and B makes sure that
  // the last character really differs.
  char& last = verifier.back();
  last = last == 'A' ? 'B' : 'A';
  EXPECT_FALSE(VerifySecurityPassword(WithElement25(verifier), "secret"));
}

// An empty answer must not match an empty element, or a bare Enter would pass as the password.
TEST(PasswordVerifier, NoPasswordMatchesNothing) {
  const data::Profile profile = WithElement25("");
  EXPECT_FALSE(VerifySecurityPassword(profile, ""));
  EXPECT_FALSE(VerifySecurityPassword(profile, "anything"));
  EXPECT_EQ(SecurityPasswordLength(profile), 0);
}

TEST(PasswordVerifier, LengthOfEveryForm) {
  // The hash does not reveal the length, so the verifier carries it in front: "letmein" above
  // gives $kl1$7$.
  EXPECT_EQ(SecurityPasswordLength(WithElement25(MakePasswordVerifier("abc"))), 3);
  EXPECT_EQ(SecurityPasswordLength(WithElement25(MakePasswordVerifier("a long pass phrase"))), 18);
  EXPECT_EQ(SecurityPasswordLength(WithElement25("plain5")), 6);
}

TEST(PasswordLegacy, PlainValueIsAcceptedInAnyCaseAndSealedOnWrite) {
  data::Profile profile = WithElement25("Tiger");
  EXPECT_FALSE(IsPasswordVerifier(profile[25]));
  EXPECT_TRUE(VerifySecurityPassword(profile, "TIGER"));
  EXPECT_TRUE(VerifySecurityPassword(profile, "tiger"));
  EXPECT_FALSE(VerifySecurityPassword(profile, "tige"));

  // True means the element was replaced. The password must go on working in any letter case and
  // keep its length of 5.
  ASSERT_TRUE(SealLegacyPassword(profile));
  EXPECT_TRUE(IsPasswordVerifier(profile[25]));
  EXPECT_EQ(profile[25].find("Tiger"), std::string::npos);
  EXPECT_EQ(profile[25].find("TIGER"), std::string::npos);
  EXPECT_TRUE(VerifySecurityPassword(profile, "tIgEr"));
  EXPECT_FALSE(VerifySecurityPassword(profile, "Lion!"));
  EXPECT_EQ(SecurityPasswordLength(profile), 5);

  const std::string sealed = profile[25];
  EXPECT_FALSE(SealLegacyPassword(profile)) << "a verifier is not hashed again";
  EXPECT_EQ(profile[25], sealed);

  data::Profile none = WithElement25("");
  EXPECT_FALSE(SealLegacyPassword(none));
  EXPECT_EQ(none[25], "");
}

TEST(PasswordLegacy, ValuesThatOnlyLookLikeAVerifierArePlain) {
  // Each value lacks something a verifier needs, such as a usable length or the hash itself. It
  // then counts as a plain password, which matches itself and is measured in full.
  for (const char* value :
       {"$kl1$", "$kl1$x$$argon2id$", "$kl1$4$", "$kl1$0$$argon2id$abc", "$kl1$4$plain"}) {
    const data::Profile profile = WithElement25(value);
    EXPECT_FALSE(IsPasswordVerifier(value)) << value;
    EXPECT_TRUE(VerifySecurityPassword(profile, value)) << value;
    EXPECT_EQ(SecurityPasswordLength(profile), static_cast<int>(std::string(value).size()));
  }
}

}  // namespace
}  // namespace kestrel::setup
