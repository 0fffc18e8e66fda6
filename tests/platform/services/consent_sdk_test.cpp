// The simulated consent SDK: the status an update finds, the form and the user's answer, the TCF purposes
// the answer leaves for MAX, and each step's errors.

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/services/admob_sdk.h"
#include "platform/services/consent_sdk.h"
#include "platform/services/hub_run.h"
#include "platform/services/max_sdk.h"

namespace lancer::services {
namespace {

using testing::HubRun;

// Runs update, form load and (when `show`) form show, stopping at the first error.
struct Flow {
  std::optional<FormError> updateError;
  std::optional<FormError> loadError;
  std::optional<FormError> showError;
  // Read inside the update callback, before a form can change it.
  ConsentStatus statusAfterUpdate = ConsentStatus::kUnknown;
  // Set when the show callback runs, even if it brings an error.
  bool shown = false;
};

// Each step starts in the callback of the one before, and each way out sets `done`. The callbacks
// write to locals by reference, so the function returns only after stepping until `done` or giving
// up with a failed expectation.
Flow RunFlow(HubRun& run, bool show = true, ConsentRequestParameters request = {}) {
  ConsentInformation& consent = run.Hub().AdMob().Consent();
  Flow flow;
  bool done = false;
  consent.Update(request, [&](std::optional<FormError> error) {
    flow.updateError = error;
    // Taken before the error check, so a failed update reports its status as well.
    flow.statusAfterUpdate = consent.GetConsentStatus();
    if (error) {
      done = true;
      return;
    }
    consent.LoadForm([&](std::shared_ptr<ConsentForm> form, std::optional<FormError> loadError) {
      flow.loadError = loadError;
      if (loadError || !show) {
        // A load gives either a form or an error, never both and never neither.
        EXPECT_EQ(form == nullptr, loadError.has_value());
        done = true;
        return;
      }
      form->Show([&](std::optional<FormError> showError) {
        flow.showError = showError;
        flow.shown = true;
        done = true;
      });
    });
  });
  EXPECT_TRUE(run.StepUntil([&] { return done; }));
  return flow;
}

// Writes one character per purpose, starting with purpose 1: '1' for consent, '0' for refusal and
// '-' where no answer is stored. Consent to 1, 2, 3, 4, 7 and 9 gives "11110010100".
std::string Purposes(ConsentInformation& consent) {
  std::string text;
  for (int purpose = 1; purpose <= kTcfPurposeCount; ++purpose) {
    const std::optional<bool> value = consent.PurposeConsent(purpose);
    text += !value ? '-' : (*value ? '1' : '0');
  }
  return text;
}

TEST(ConsentSdk, TheUpdateFindsTheStatusAndTheUsersAnswerSetsTheTcfPurposes) {
  struct Case {
    const char* name;
    bool gdpr;
    bool answeredBefore;
    std::string answer;
    std::vector<std::int32_t> purposes;
    ConsentStatus afterUpdate;
    ConsentStatus afterAnswer;
    std::string tcf;
  };
  // In "answered before" the update alone gives kObtained, yet the form can still be shown and its
  // answer sets the purposes. In "elsewhere" the form is shown and accepted too, but the status
  // stays kNotRequired and no purpose gets a value.
  const Case cases[] = {
      {"GDPR, accepts",
       true,
       false,
       "accept-all",
       {},
       ConsentStatus::kRequired,
       ConsentStatus::kObtained,
       "11111111111"},
      {"GDPR, rejects",
       true,
       false,
       "reject-all",
       {},
       ConsentStatus::kRequired,
       ConsentStatus::kObtained,
       "00000000000"},
      {"GDPR, chooses",
       true,
       false,
       "custom",
       {1, 2, 3, 4, 7, 9},
       ConsentStatus::kRequired,
       ConsentStatus::kObtained,
       "11110010100"},
      {"GDPR, answered before",
       true,
       true,
       "reject-all",
       {},
       ConsentStatus::kObtained,
       ConsentStatus::kObtained,
       "00000000000"},
      {"elsewhere",
       false,
       false,
       "accept-all",
       {},
       ConsentStatus::kNotRequired,
       ConsentStatus::kNotRequired,
       "-----------"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServiceProfile profile = DefaultServiceProfile();
    profile.consent.gdprRegion = c.gdpr;
    profile.consent.answeredBefore = c.answeredBefore;
    profile.consent.answer = c.answer;
    profile.consent.consentedPurposes = c.purposes;
    HubRun run(profile);
    ConsentInformation& consent = run.Hub().AdMob().Consent();
    // Until an update has run, the status is unknown whatever the profile says, even for a user
    // who answered before.
    EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::kUnknown);
    const Flow flow = RunFlow(run);
    EXPECT_FALSE(flow.updateError || flow.loadError || flow.showError);
    EXPECT_EQ(flow.statusAfterUpdate, c.afterUpdate);
    EXPECT_TRUE(flow.shown);
    EXPECT_EQ(consent.GetConsentStatus(), c.afterAnswer);
    // True in every case, including "reject-all": ads may be requested once the question is
    // answered or was never required, and what the user chose shows only in the purposes.
    EXPECT_TRUE(consent.CanRequestAds());
    EXPECT_EQ(Purposes(consent), c.tcf);
    // The same purposes reach MAX.
    EXPECT_EQ(run.Hub().Max().GetPurposeConsentStatus(1), consent.PurposeConsent(1));
  }
}

TEST(ConsentSdk, EachStepsErrorEndsTheFlowAndLeavesTheAnswerUnapplied) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*set)(ConsentProfile&);
    int failingStep;  // 1 update, 2 load, 3 show
    int errorCode;
  };
  // Errors scripted as text come back as kInternal, while the lack of a form is reported by the
  // load step as kInvalidOperation.
  const Case cases[] = {
      {"update", [](ConsentProfile& p) { p.updateError = "Network error"; }, 1, FormError::kInternal},
      {"load", [](ConsentProfile& p) { p.loadFormError = "Form load timed out"; }, 2, FormError::kInternal},
      {"no form", [](ConsentProfile& p) { p.formAvailable = false; }, 2, FormError::kInvalidOperation},
      {"show", [](ConsentProfile& p) { p.showFormError = "Activity gone"; }, 3, FormError::kInternal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServiceProfile profile = DefaultServiceProfile();
    c.set(profile.consent);
    HubRun run(profile);
    const Flow flow = RunFlow(run);
    // Picks the error slot of the step that should fail. If the flow stopped at a different step,
    // this slot is empty and the ASSERT below fails.
    const std::optional<FormError>& error =
        c.failingStep == 1 ? flow.updateError : (c.failingStep == 2 ? flow.loadError : flow.showError);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCode, c.errorCode);
    ConsentInformation& consent = run.Hub().AdMob().Consent();
    // A failed update leaves the status unknown. When a later step fails, the update has already
    // set kRequired, and that stays because no answer was applied.
    EXPECT_EQ(consent.GetConsentStatus(),
              c.failingStep == 1 ? ConsentStatus::kUnknown : ConsentStatus::kRequired);
    // kRequired is not enough to request ads; the answer has to be there.
    EXPECT_FALSE(consent.CanRequestAds());
    EXPECT_EQ(Purposes(consent), "-----------");
    EXPECT_TRUE(run.Hub().Recorder().Find("consent", "form-dismissed").empty());
  }
}

TEST(ConsentSdk, AFormServesOneShowAndNoFormLoadsBeforeAnUpdate) {
  HubRun run;
  ConsentInformation& consent = run.Hub().AdMob().Consent();
  std::optional<FormError> early;
  // Set whether or not an error came, so the wait ends on any reply and the check for the error
  // comes separately.
  bool loaded = false;
  consent.LoadForm([&](std::shared_ptr<ConsentForm> form, std::optional<FormError> error) {
    EXPECT_FALSE(form);
    early = error;
    loaded = true;
  });
  ASSERT_TRUE(run.StepUntil([&] { return loaded; }));
  ASSERT_TRUE(early);
  EXPECT_EQ(early->errorCode, FormError::kInvalidOperation);

  std::shared_ptr<ConsentForm> form;
  consent.Update({}, [&](std::optional<FormError>) {
    // Loaded from inside the update callback, since a load before the update is refused, as shown
    // above.
    consent.LoadForm(
        [&](std::shared_ptr<ConsentForm> loadedForm, std::optional<FormError>) { form = loadedForm; });
  });
  ASSERT_TRUE(run.StepUntil([&] { return form != nullptr; }));
  int dismissals = 0;
  std::optional<FormError> second;
  form->Show([&](std::optional<FormError> error) {
    EXPECT_FALSE(error);
    ++dismissals;
  });
  // Called while the first show is still pending. The form serves one show only, so this one gets
  // an error and the first must still end normally.
  form->Show([&](std::optional<FormError> error) { second = error; });
  // Waits for both callbacks without assuming which comes first.
  ASSERT_TRUE(run.StepUntil([&] { return dismissals == 1 && second; }));
  EXPECT_EQ(second->errorCode, FormError::kInvalidOperation);
  // The refused show must not leave a second dismissal record.
  EXPECT_EQ(run.Hub().Recorder().Find("consent", "form-dismissed").size(), 1u);

  // Reset drops the status and the stored purposes together, back to what they were before the
  // update.
  consent.Reset();
  EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::kUnknown);
  EXPECT_EQ(Purposes(consent), "-----------");
}

// Updates, loads and shows a form under the scripted answer mode; `dismissed` gets the outcome.
std::shared_ptr<ConsentForm> ShowScripted(HubRun& run, std::optional<std::optional<FormError>>& dismissed) {
  ConsentInformation& consent = run.Hub().AdMob().Consent();
  std::shared_ptr<ConsentForm> form;
  // Also runs for the second form in the test further down, so an update and a load must work
  // while another form is on screen.
  consent.Update({}, [&](std::optional<FormError>) {
    consent.LoadForm([&](std::shared_ptr<ConsentForm> loaded, std::optional<FormError>) { form = loaded; });
  });
  // EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void. That
  // is why `form` is checked again before the show.
  EXPECT_TRUE(run.StepUntil([&] { return form != nullptr; }));
  // Only starts the show. `dismissed` belongs to the caller and must outlive the run's stepping,
  // since the callback writes to it later.
  if (form) form->Show([&dismissed](std::optional<FormError> error) { dismissed = error; });
  return form;
}

ServiceProfile ScriptedProfile() {
  ServiceProfile profile = DefaultServiceProfile();
  // In this mode a form stays on screen until AnswerForm is called.
  profile.consent.answerMode = "scripted";
  profile.consent.answer = "accept-all";  // must not be used
  return profile;
}

TEST(ConsentSdk, UnderTheScriptedModeAShownFormWaitsForTheAnswerItIsGiven) {
  HubRun run(ScriptedProfile());
  ConsentInformation& consent = run.Hub().AdMob().Consent();
  // AnswerForm returns an error when it refuses, so EXPECT_TRUE means refused and EXPECT_FALSE
  // means accepted.
  EXPECT_TRUE(consent.AnswerForm({"reject-all", {}}));  // no form yet

  // The outer optional tells whether the show has ended, the inner one whether it ended with an
  // error. A normal dismissal is therefore an outer value holding an empty inner one.
  std::optional<std::optional<FormError>> dismissed;
  // The returned form pointer is dropped here, so the form on screen must stay answerable without
  // the test holding it.
  ASSERT_TRUE(ShowScripted(run, dismissed));
  run.StepSeconds(30);  // far beyond answerSeconds
  EXPECT_FALSE(dismissed);
  EXPECT_TRUE(consent.FormWaitingForAnswer());
  EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::kRequired);

  // An answer the SDK does not know is refused without using up the form, which goes on waiting.
  const std::optional<FormError> unknown = consent.AnswerForm({"maybe", {}});
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->errorCode, FormError::kInvalidOperation);
  EXPECT_TRUE(consent.FormWaitingForAnswer());

  EXPECT_FALSE(consent.AnswerForm({"custom", {1, 3, 11}}));
  // The form stops waiting as soon as an answer is accepted, even though the test still has to
  // step for the dismissal callback.
  EXPECT_FALSE(consent.FormWaitingForAnswer());
  EXPECT_TRUE(consent.AnswerForm({"accept-all", {}}));  // answered already
  ASSERT_TRUE(run.StepUntil([&] { return dismissed.has_value(); }));
  EXPECT_FALSE(*dismissed);
  EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::kObtained);
  // Purposes 1, 3 and 11 were given, so positions 1, 3 and 11 hold '1' and the other eight '0'.
  // The later "accept-all" changed nothing.
  EXPECT_EQ(Purposes(consent), "10100000001");
  EXPECT_EQ(run.Hub().Max().GetPurposeConsentStatus(3), std::optional<bool>(true));
  const auto answers = run.Hub().Recorder().Find("consent", "form-dismissed");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].fields["answer"], "custom");
  // The three refusals are the answer with no form shown, the unknown "maybe" and the second
  // answer to a form already answered.
  EXPECT_EQ(run.Hub().Recorder().Find("consent", "answer-refused").size(), 3u);
}

TEST(ConsentSdk, UnderTheScriptedModeAShowErrorOrASecondFormOnScreenFailsTheShowAtOnce) {
  for (const bool showError : {true, false}) {
    SCOPED_TRACE(showError ? "show error" : "second form");
    ServiceProfile profile = ScriptedProfile();
    if (showError) profile.consent.showFormError = "Activity gone";
    HubRun run(profile);
    ConsentInformation& consent = run.Hub().AdMob().Consent();
    std::optional<std::optional<FormError>> first;
    ASSERT_TRUE(ShowScripted(run, first));
    // Filled only in the second-form case, where another form is shown while the first still
    // waits.
    std::optional<std::optional<FormError>> second;
    if (!showError) {
      ASSERT_TRUE(ShowScripted(run, second));
    }
    // The show expected to fail: the only one when an error is scripted, otherwise the second,
    // because the first holds the screen.
    std::optional<std::optional<FormError>>& failed = showError ? first : second;
    ASSERT_TRUE(run.StepUntil([&] { return failed.has_value(); }));
    ASSERT_TRUE(*failed);
    EXPECT_EQ((*failed)->errorCode, showError ? FormError::kInternal : FormError::kInvalidOperation);
    // A scripted show error leaves no form waiting, whereas refusing a second form leaves the
    // first one waiting.
    EXPECT_EQ(consent.FormWaitingForAnswer(), !showError);
    EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::kRequired);
    if (!showError) {
      // The first form is still on screen and takes the answer.
      EXPECT_FALSE(consent.AnswerForm({"reject-all", {}}));
      // The answer goes to the first form, so its callback ends this wait, and the rejection sets
      // all eleven purposes to '0'.
      ASSERT_TRUE(run.StepUntil([&] { return first.has_value(); }));
      EXPECT_EQ(Purposes(consent), "00000000000");
    }
  }
}

TEST(ConsentSdk, TheDebugGeographyOverridesTheRegionAndStatusesHaveNames) {
  ServiceProfile profile = DefaultServiceProfile();
  // The profile says the user is outside the region, so the kRequired below can only come from the
  // debug geography in the request.
  profile.consent.gdprRegion = false;
  HubRun run(profile);
  ConsentRequestParameters request;
  request.consentDebugSettings.debugGeography = DebugGeography::kEea;
  request.consentDebugSettings.testDeviceHashedIds = {"333422B3F7088CEC57E7E9C24342C760"};
  // Passing false for `show` ends the flow once the form is loaded, so no answer can move the
  // status on from kRequired.
  EXPECT_EQ(RunFlow(run, false, request).statusAfterUpdate, ConsentStatus::kRequired);
  const auto updates = run.Hub().Recorder().Find("consent", "update");
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].fields["debugGeography"], "eea");
  // The record stores the status by name, in the same wording that ConsentStatusName gives for
  // kRequired below.
  EXPECT_EQ(run.Hub().Recorder().Find("consent", "updated")[0].fields["status"], "required");

  EXPECT_EQ(ConsentStatusName(ConsentStatus::kUnknown), "unknown");
  EXPECT_EQ(ConsentStatusName(ConsentStatus::kRequired), "required");
  EXPECT_EQ(ConsentStatusName(ConsentStatus::kNotRequired), "not required");
  EXPECT_EQ(ConsentStatusName(ConsentStatus::kObtained), "obtained");
}

}  // namespace
}  // namespace lancer::services
