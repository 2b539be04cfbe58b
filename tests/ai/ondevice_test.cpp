// The on-device writers, the image tagger and the image generation sheet,
// over scripted platform services; and what this system itself answers.
#include "ai/generators/imageplayground.h"
#include "ai/generators/imagetagger.h"
#include "ai/generators/ondeviceimageservices.h"
#include "ai/generators/textgenerators.h"
#include "assets/ondevicenaming.h"
#include "support/scriptedondevice.h"
#include "support/testfiles.h"
#include "support/uitesthelpers.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Installs a scripted service for the life of the object.
template <typename Service, typename Scripted> struct ScriptedInstall
{
    // Initialised before the constructor body runs, so there is an object to install. The test
    // keeps its own share and can change the script while it is in use.
    std::shared_ptr<Scripted> scripted = std::make_shared<Scripted>();
    ScriptedInstall() { Service::install(scripted); }
    // Takes the script out again even when an ASSERT leaves the test early, so a later test does
    // not get its answers from this one.
    ~ScriptedInstall() { Service::install(nullptr); }
    Scripted *operator->() { return scripted.get(); }
};
using ScriptedModel = ScriptedInstall<LanguageModel, ScriptedLanguageModel>;
using ScriptedAnalysis = ScriptedInstall<ImageAnalysis, ScriptedImageAnalysis>;
using ScriptedGeneration = ScriptedInstall<ImageGenerationService, ScriptedImageGeneration>;

// One generator answer, with the thread it came on and whether the call had
// returned by then.
struct GeneratorAnswer
{
    // On success the text is set and the error is not; on failure it is the other way round.
    std::optional<QString> text;
    std::optional<OnDeviceError> error;
    // afterReturn is a copy of `returned` made when the answer arrives. It stays false for an
    // answer given inside the call.
    bool arrived = false, onMainThread = false, afterReturn = false;
    bool returned = false;
    GeneratorCompletion completion()
    {
        // The closure holds a pointer to this object, which therefore has to stay alive and in
        // place until the answer has come.
        return [this](std::optional<QString> t, std::optional<OnDeviceError> e) {
            EXPECT_FALSE(arrived) << "one completion per call";
            text = t;
            error = e;
            arrived = true;
            onMainThread = QThread::currentThread() == qApp->thread();
            afterReturn = returned;
        };
    }
    void wait()
    {
        // Set before the event loop turns, so an answer delivered by the loop sees true.
        returned = true;
        // A failed ASSERT here leaves wait() but not the test that called it; the test goes on
        // with its own checks.
        ASSERT_TRUE(waitUntil([this] { return arrived; }, 10000));
    }
};

// Needs to run with no scripted service installed: it checks the answers given when there is no
// model to ask.
TEST(OnDeviceOnThisSystem, everyWriterSaysItIsNotAvailable)
{
    EXPECT_FALSE(onDeviceAIAvailable());
    EXPECT_FALSE(PlaygroundAvailability::isAvailable());
    struct Row
    {
        std::function<void(GeneratorCompletion)> call;
        const char *domain;
        int code;
        const char *message;
    };
    // The third row has both a bad word count and no model, and gets code 400, so the argument is
    // checked before the model.
    const Row rows[] = {
        {[](GeneratorCompletion c) { FMSEOMetaGenerator::shared().generateMeta("x", 155, "", "description", c); },
         "FMSEOMetaGenerator", 1, "Model unavailable: not available on this system"},
        {[](GeneratorCompletion c) { FMDescriptionGenerator::shared().generateFromTags("cat", 10, c); },
         "FMDescriptionGenerator", 1, "Model unavailable: not available on this system"},
        {[](GeneratorCompletion c) { FMDescriptionGenerator::shared().generateFromTags("cat", 0, c); },
         "FMDescriptionGenerator", 400, "maxWords must be > 0."},
        {[](GeneratorCompletion c) { FMchatBot::shared().ask("hi", "", 2, c); }, "FMchatBot", 1,
         "Unavailable: not available on this system"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.message);
        GeneratorAnswer answer;
        row.call(answer.completion());
        // There is no wait before this check. A refusal has to come before the call returns, while
        // answers from a model come later through the event loop.
        ASSERT_TRUE(answer.arrived) << "reported inside the call";
        EXPECT_FALSE(answer.text);
        ASSERT_TRUE(answer.error);
        EXPECT_EQ(answer.error->domain, row.domain);
        EXPECT_EQ(answer.error->code, row.code);
        EXPECT_EQ(answer.error->message, row.message);
    }

    // The tagger and the asset services built on it say so too.
    installOnDeviceImageServices();
    EXPECT_FALSE(OnDeviceImageServices::instance().available());
    // A real picture, so that the error is about the missing analysis and not about a missing
    // image.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    std::optional<VisionError> tagError;
    getImgTagsWithVision::shared().rawTags(picture, 10, true, 0.35, true,
                                           [&](std::optional<QString>, std::optional<VisionError> e) { tagError = e; });
    // Unlike the writers above, the tagger may report after the call has returned, so the test has
    // to wait here.
    ASSERT_TRUE(waitUntil([&] { return tagError.has_value(); }, 10000));
    EXPECT_EQ(tagError->kind, VisionError::analysisUnavailable);
    EXPECT_EQ(tagError->message, "Image analysis is not available on this system.");
    // Removes the services installed above, so that they do not stay in place for other tests.
    OnDeviceImageServices::install(nullptr);
}

TEST(SEOMetaGenerator, exactTextsAndCleanUp)
{
    ScriptedModel model;
    EXPECT_TRUE(onDeviceAIAvailable());
    const QString words180 = QString("word ").repeated(36).trimmed(); // 179 characters
    const QString noBlanks(180, QLatin1Char('x'));
    struct Row
    {
        QString answer;
        QString expected;
    };
    // Outer quotes and blanks go, and a full stop is added unless there is one. In the third row
    // the first 155 characters are 31 times "word ", the last of them a blank; cutting there
    // leaves 154, and the full stop makes 155. The fourth row has no blank to cut at, so it is cut
    // hard at 155.
    const Row rows[] = {
        {"  \u201CA fine page about cats\u201D\n", "A fine page about cats."},
        {"'Ends well.' ", "Ends well."},
        {words180, QString("word ").repeated(31).trimmed() + "."}, // cut at the last blank within 155
        {noBlanks, QString(155, QLatin1Char('x')) + "."},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.answer.toStdString());
        // One answer is scripted for the one call that follows.
        model->answers = {row.answer};
        GeneratorAnswer answer;
        FMSEOMetaGenerator::shared().generateMeta("H1: Cats", 155, "Acme", "description", answer.completion());
        answer.wait();
        EXPECT_TRUE(answer.afterReturn);
        EXPECT_TRUE(answer.onMainThread);
        EXPECT_EQ(answer.text, row.expected);
        // The limit applies before the full stop is added, so 155 characters can become 156.
        EXPECT_LE(answer.text->size(), 156);
    }
    // The four calls above had the same arguments, so the last request stands for all of them. The
    // text is compared in full: any change to the wording has to be made here too.
    EXPECT_EQ(model->asked.last().instructions,
              "You are an SEO assistant. Produce EXACTLY ONE meta description.Use a Maximum of 155 characters (never "
              "exceed).\nDo not include quotes, emojis, hashtags or HTML.\nDo NOT include explanations, labels, "
              "quotes, code fences or extra text.\nReturn only the final result with no explanation.\nIf you are "
              "unable to fulfill this request return a generic website meta description. \nPrefer to include the "
              "brand: Acme.");
    EXPECT_EQ(model->asked.last().prompt,
              "Page outline (H1/H2/H3/PARAGRAPHS):\nH1: CatsTask: Write one meta description that accurately "
              "reflects this page.");

    // The kind "social" changes the role in the instructions and the task in the prompt, and the
    // number 200 is carried into the text.
    model->answers = {QString("Visit us")};
    GeneratorAnswer social;
    FMSEOMetaGenerator::shared().generateMeta("P: hi", 200, "", "social", social.completion());
    social.wait();
    EXPECT_EQ(social.text, "Visit us.");
    EXPECT_TRUE(model->asked.last().instructions.startsWith(
        "You are an social media content assistant. Produce EXACTLY ONE description for a webpage social card.Use a "
        "Maximum of 200 characters (never exceed)."));
    // With an empty brand the text stops at the sentence before it.
    EXPECT_TRUE(model->asked.last().instructions.endsWith("meta description. ")) << "no brand line";
    EXPECT_TRUE(model->asked.last().prompt.endsWith(
        "P: hiTask: Write a short, engaging description for a webpage social card.\nTone: clear, friendly, and "
        "action-oriented.\nPurpose: entice users to visit website.\nAvoid: hashtags, emojis, or quotation marks."));

    // An error the model raises is handed on.
    model->answers = {std::nullopt};
    GeneratorAnswer refused;
    FMSEOMetaGenerator::shared().generateMeta("x", 155, "", "other", refused.completion());
    refused.wait();
    EXPECT_FALSE(refused.text);
    EXPECT_EQ(refused.error->message, "Guardrail violation.");
    // A kind that is neither "description" nor "social" adds no task, so the prompt ends with the
    // outline.
    EXPECT_EQ(model->asked.last().prompt, "Page outline (H1/H2/H3/PARAGRAPHS):\nx");
}

TEST(DescriptionGenerator, exactTextsAndCleanUp)
{
    ScriptedModel model;
    struct Row
    {
        QString answer;
        std::optional<QString> expected; // nothing: the code 500 error
    };
    // Labels, quotes, backticks and outer full stops are removed, and runs of blanks and line
    // breaks become one blank. Here the final full stop goes, whereas the SEO writer adds one.
    // When nothing is left, as after "Here it is:", the result is an error and not an empty text.
    const Row rows[] = {
        {"Description: A cat sleeps on a mat.", "A cat sleeps on a mat"},
        {"Caption A dog", "A dog"},
        {"\"`A  quiet\n lake`\"", "A quiet lake"},
        // The fenced part wins; the word after the opening fence stays.
        {"Sure!\n```text\nA red bike.\n```\nDone", "text A red bike"},
        {"Here it is:", std::nullopt},
        {"   ", std::nullopt},
        {"Alt: .A bridge at dusk..", "A bridge at dusk"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.answer.toStdString());
        model->answers = {row.answer};
        GeneratorAnswer answer;
        // Commas and blanks both separate words, and empty pieces are dropped: this text gives the
        // four words sunset, beach, palm and tree.
        FMDescriptionGenerator::shared().generateFromTags("sunset beach, palm  tree", 10, answer.completion());
        answer.wait();
        EXPECT_TRUE(answer.onMainThread);
        EXPECT_EQ(answer.text, row.expected);
        // The model did answer in these rows; the error comes from the clean-up that left nothing.
        if (!row.expected) {
            EXPECT_EQ(answer.error->domain, "FMDescriptionGenerator");
            EXPECT_EQ(answer.error->code, 500);
            EXPECT_EQ(answer.error->message, "Empty description.");
        }
    }
    EXPECT_EQ(model->asked.last().instructions,
              "You generate ultra-concise image descriptions (good for ALT text) based on the words that are "
              "provided.\nUse only the most significant words; you do NOT need to use them all.\nReturn ONE short "
              "sentence in plain text, max 10 words.\nDo NOT include explanations, labels, quotes, code fences, or "
              "extra text.\nAvoid listy wording; prefer natural phrasing. No leading 'A photo of' or trailing 'in "
              "image'. No hashtags.");
    EXPECT_EQ(model->asked.last().prompt,
              "Words: sunset, beach, palm, tree\nWrite the description now. Max 10 words. Plain text only.");

    // Only commas and blanks: the model is still asked, with no words.
    model->answers = {QString("Nothing much")};
    // A list without words is not an error, unlike a word count of 0.
    GeneratorAnswer empty;
    FMDescriptionGenerator::shared().generateFromTags(" , ,, ", 6, empty.completion());
    empty.wait();
    EXPECT_EQ(empty.text, "Nothing much");
    EXPECT_TRUE(model->asked.last().prompt.startsWith("Words: \nWrite the description now. Max 6 words."));

    // Words read off a picture keep their percent signs: the prompt is filled in one pass.
    model->answers = {QString("A sale sign")};
    GeneratorAnswer percent;
    FMDescriptionGenerator::shared().generateFromTags("50%2, %1 off", 6, percent.completion());
    percent.wait();
    // The blank in "%1 off" separates two words, so the prompt lists three, with both percent
    // signs as they came in.
    EXPECT_EQ(model->asked.last().prompt,
              "Words: 50%2, %1, off\nWrite the description now. Max 6 words. Plain text only.");

    // maxWords 0 is refused before the model is even looked at.
    const qsizetype asked = model->asked.size();
    // With the model off as well, code 400 instead of 1 shows which check comes first.
    model->available = {false, "off"};
    GeneratorAnswer zero;
    FMDescriptionGenerator::shared().generateFromTags("cat", 0, zero.completion());
    ASSERT_TRUE(zero.arrived);
    EXPECT_EQ(zero.error->code, 400);
    EXPECT_EQ(model->asked.size(), asked);
}

// The number passed to ask() picks the instructions: 2 for chat, 1 for editing, 0 for generating.
TEST(ChatBot, instructionsByTypeAndTheAnswerUnchanged)
{
    ScriptedModel model;
    model->answers = {QString("  *Hello*\n")};
    GeneratorAnswer chat;
    FMchatBot::shared().ask("Say hello", "ignored", 2, chat.completion());
    chat.wait();
    // The chat answer keeps its blanks, asterisks and line break; none of the clean-up of the
    // other two writers is applied.
    EXPECT_EQ(chat.text, "  *Hello*\n");
    EXPECT_EQ(model->asked.last().prompt, "Say hello");
    // Compared only up to the date, which differs from day to day.
    EXPECT_TRUE(model->asked.last().instructions.startsWith(
        "You are a helpful assistant. Answer clearly and concisely.\nYou are integrated into the Zunds Website "
        "Builder, The best website builder for the Mac.\nThe current date is "));

    model->answers = {QString("x")};
    GeneratorAnswer edit;
    FMchatBot::shared().ask("Shorter", "", 1, edit.completion());
    edit.wait();
    EXPECT_TRUE(model->asked.last().instructions.startsWith("You are a precise content editor. \nAlways return ONLY"));
    // The source text would stand between the colon and the semicolon; it is empty in this call.
    EXPECT_TRUE(model->asked.last().instructions.endsWith(
        "\nThis is the source content you are requested to edit: ; "));

    model->answers = {QString("x")};
    GeneratorAnswer generate;
    FMchatBot::shared().ask("A list", "", 0, generate.completion());
    generate.wait();
    // These instructions hold no date and no source text, so they can be compared in full.
    EXPECT_EQ(model->asked.last().instructions,
              "You are a precise content generator. \nAlways return ONLY the requested content, with no "
              "explanation, no preamble, \nno markdown formatting, no labels, and no extra commentary. \nOutput must "
              "be plain text only. \nFollow the user\u2019s request exactly: if asked for a paragraph, return only "
              "the paragraph; \nif asked for a list, return only the list items; if asked for code, return only the "
              "code. \nNever add headers, introductions, or closing statements.");
}

TEST(ImageTagger, labelRules)
{
    // Puts the lists in the order classifier, animals, texts, then the number of people, as the
    // rows below give them.
    auto findings = [](QStringList classifier, QStringList animals, QStringList texts, int people) {
        return RawImageFindings{classifier, animals, texts, people};
    };
    const QStringList ten = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    struct Row
    {
        const char *name;
        RawImageFindings raw;
        int max;
        bool strict, people;
        // Nothing and an empty text are different results: no finding at all gives nothing, a
        // maximum of 0 gives an empty text.
        std::optional<QString> expected;
    };
    // Classifier labels come first, then animals, then texts. Texts are taken when there are fewer
    // than six labels before them: five still take one, six do not. When people are counted,
    // "person" for one or "people" for several comes last, if the maximum leaves room; ten labels
    // with a maximum of 10 leave none.
    const Row rows[] = {
        {"one person ends the list", findings({"outdoor", "people"}, {}, {}, 1), 10, false, true, "outdoor,person"},
        {"a group ends with people", findings({"person", "crowd", "adult"}, {}, {}, 3), 10, true, true,
         "crowd,people"},
        {"ten labels leave no room", findings(ten, {}, {}, 1), 10, false, true, "a,b,c,d,e,f,g,h,i,j"},
        {"people not counted", findings({"adults", "people"}, {}, {}, 2), 10, true, false, "people,person"},
        {"text with few labels", findings({"poster"}, {"cat"}, {"open daily", "sale"}, 0), 10, false, false,
         "poster,cat,open daily,sale"},
        {"five labels still take text", findings({"a", "b", "c", "d"}, {"e"}, {"t"}, 0), 10, false, false,
         "a,b,c,d,e,t"},
        {"six labels drop text", findings({"a", "b", "c", "d", "e"}, {"f"}, {"t"}, 0), 10, false, false,
         "a,b,c,d,e,f"},
        {"strict off keeps adults", findings({"adult", "adults"}, {}, {}, 0), 10, false, false, "adult,adults"},
        {"underscores become blanks, repeats go", findings({"golden_retriever", "dog"}, {"dog"}, {}, 0), 10, false,
         false, "golden retriever,dog"},
        {"maximum of zero", findings({"a"}, {}, {}, 0), 0, false, false, ""},
        {"only people", findings({}, {}, {}, 1), 10, true, true, "person"},
        {"nothing found", findings({}, {}, {}, 0), 10, true, true, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(labelTextFromFindings(row.raw, row.max, row.strict, row.people), row.expected);
    }

    // Collecting: confident labels only, most confident first, in lower case.
    ImageObservations seen;
    // With a minimum of 0.35, "Low" at 0.2 is dropped. "Sky" and "Grass" are level at 0.5 and must
    // keep the order they came in.
    seen.classifications = {{"Sky", 0.5}, {"Low", 0.2}, {"Tree", 0.9}, {"Grass", 0.5}};
    // Each inner list holds the candidates for one find. The first is used, so "Cat" wins over
    // "Animal", and an empty list adds nothing. The texts below follow the same rule.
    seen.animals = {{}, {"Cat", "Animal"}};
    seen.texts = {{"OPEN", "0PEN"}, {}};
    seen.humans = 2;
    const RawImageFindings raw = collectRawFindings(seen, 0.35);
    EXPECT_EQ(raw.classifierLabels, (QStringList{"tree", "sky", "grass"}));
    EXPECT_EQ(raw.animalLabels, QStringList{"cat"});
    EXPECT_EQ(raw.textLabels, QStringList{"open"});
    EXPECT_EQ(raw.peopleCount, 2);
}

TEST(ImageTagger, picturesWorkerAndErrors)
{
    ScriptedAnalysis analysis;
    struct Result
    {
        std::optional<QString> labels;
        std::optional<VisionError> error;
        // onMainThread starts as true, so the false expected for the blank picture must have been
        // written by the completion.
        bool arrived = false, onMainThread = true;
    };
    // The parameter is auto because rawTags takes a picture as well as a path. The result is held
    // by reference and has to outlive the answer.
    auto tag = [](auto image, Result &result) {
        getImgTagsWithVision::shared().rawTags(image, 10, true, 0.35, true,
                                               [&result](std::optional<QString> l, std::optional<VisionError> e) {
                                                   result.labels = l;
                                                   result.error = e;
                                                   result.onMainThread = QThread::currentThread() == qApp->thread();
                                                   result.arrived = true;
                                               });
    };

    // No picture: answered before the call returns, the analysis never runs.
    Result missing;
    tag(QImage(), missing);
    EXPECT_TRUE(missing.arrived);
    EXPECT_EQ(missing.error->kind, VisionError::cgImageMissing);
    // The path is built from TMPDIR; if that is not set, it points at the root directory.
    const QString notAnImage = QStringLiteral("%1/not-an-image.png").arg(qEnvironmentVariable("TMPDIR"));
    writeFile(notAnImage, "text, not pixels");
    Result unreadable;
    tag(notAnImage, unreadable);
    EXPECT_TRUE(unreadable.arrived);
    EXPECT_EQ(unreadable.error->kind, VisionError::cgImageMissing);
    EXPECT_EQ(analysis->runs(), 0);

    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    // A blank picture with no finding: an error, not an empty text.
    analysis->findings = ImageObservations();
    Result blank;
    tag(picture, blank);
    ASSERT_TRUE(waitUntil([&] { return blank.arrived; }, 10000));
    // The tagger answers on its worker thread, unlike the text generators, whose answers come on
    // the main thread. A caller that touches the interface has to switch threads itself.
    EXPECT_FALSE(blank.onMainThread);
    EXPECT_EQ(blank.error->kind, VisionError::couldNotForm);

    analysis->findings->classifications = {{"Beach_Umbrella", 0.8}};
    analysis->findings->humans = 1;
    Result found;
    tag(picture, found);
    ASSERT_TRUE(waitUntil([&] { return found.arrived; }, 10000));
    // The label passes through both steps: lower case when collected, the underscore turned into a
    // blank when joined, and the one person added at the end.
    EXPECT_EQ(found.labels, "beach umbrella,person");

    // Without findings the scripted analysis reports an error, and the tagger hands its message
    // on.
    analysis->findings.reset();
    Result failed;
    tag(picture, failed);
    ASSERT_TRUE(waitUntil([&] { return failed.arrived; }, 10000));
    EXPECT_EQ(failed.error->kind, VisionError::analysisFailed);
    EXPECT_EQ(failed.error->message, "The analysis failed.");
}

// The picture goes to the tagger, its labels become the words of the description prompt, and the
// written description leads to the name. Both platform services are therefore scripted.
TEST(ImageServices, namingRunsTaggerThenWriterOnTheMainThread)
{
    ScriptedModel model;
    ScriptedAnalysis analysis;
    analysis->findings = ImageObservations();
    analysis->findings->classifications = {{"dog", 0.9}, {"grass", 0.4}};
    model->answers = {QString("A dog on the grass.")};
    installOnDeviceImageServices();
    EXPECT_TRUE(OnDeviceImageServices::instance().available());
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    std::optional<QString> name;
    bool done = false;
    generateImageName(picture, [](const QString &) { return true; },
                      [&](std::optional<QString> n) {
                          name = n;
                          done = true;
                      });
    ASSERT_TRUE(waitUntil([&] { return done; }, 10000));
    // The exact name is left open; the prompt below is what proves that the labels reached the
    // writer.
    EXPECT_TRUE(name && !name->isEmpty());
    EXPECT_EQ(model->asked.last().prompt,
              "Words: dog, grass\nWrite the description now. Max 10 words. Plain text only.");
    // The scripted objects take out only their own services, so this one has to be removed here.
    OnDeviceImageServices::install(nullptr);
}

// Receives created images as the asset manager does.
struct PlaygroundReceiver : ImageGenerationViewControllerDelegate
{
    QList<QImage> images;
    void imagePlaygroundDidCreateImage(const QImage &image) override { images << image; }
};

TEST(ImagePlayground, sheetRoadFromShowingToDismissal)
{
    ScriptedGeneration generation;
    EXPECT_TRUE(PlaygroundAvailability::isAvailable());
    imagePlaygroundObj bridge;
    // Made with new because the test deletes it halfway to see how the bridge copes with a
    // delegate that has gone.
    auto *receiver = new PlaygroundReceiver;
    bridge.setSheetDelegate(receiver);

    // Without a starting image the sheet starts from our placeholder, and
    // gets its hint once it is up.
    bridge.showImgPlaygroundWindowFrom(nullptr, std::nullopt);
    // Each successful showing adds one sheet to this list, so the indexes 0 to 3 below follow the
    // order of the calls.
    ASSERT_EQ(generation->sheets.size(), 1);
    auto first = generation->sheets[0];
    EXPECT_TRUE(first->presented);
    EXPECT_FALSE(first->source.isNull());
    EXPECT_EQ(first->source, imagePlaygroundObj::fallbackStartingImage());
    // The hint is still empty right after the call and comes later through the event loop, hence
    // the wait on the next line.
    EXPECT_TRUE(first->hint.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !first->hint.isEmpty(); }, 10000));
    EXPECT_EQ(first->hint, "Click Done to import generated image into Zunds.");

    // A created image reaches the delegate; the sheet closes.
    const QString made = QStringLiteral("%1/made.png").arg(qEnvironmentVariable("TMPDIR"));
    // At 3 by 2 the picture differs in size from the 2 by 2 start image used further down, so the
    // check on the received size is telling.
    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(made));
    // Plays the part of the platform, which reports a created image by the path of its file.
    first->events.created(made);
    ASSERT_EQ(receiver->images.size(), 1);
    EXPECT_EQ(receiver->images[0].size(), QSize(3, 2));
    EXPECT_TRUE(first->dismissed);
    // Closing happens at once, but the sheet is freed later, so this has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return first->freed; }, 10000));

    // A file that does not load, or a delegate that is gone: closed, nothing imported.
    QImage start(2, 2, QImage::Format_RGB32);
    // Only the size of this start image is compared, so its pixels are never filled in.
    bridge.showImgPlaygroundWindowFrom(nullptr, start);
    auto second = generation->sheets[1];
    EXPECT_EQ(second->source.size(), QSize(2, 2));
    second->events.created(made + ".missing");
    EXPECT_TRUE(second->dismissed);
    delete receiver;
    bridge.showImgPlaygroundWindowFrom(nullptr, start);
    auto third = generation->sheets[2];
    // The file loads this time, so the deleted receiver is the only thing that stands in the way
    // of the import.
    third->events.created(made);
    EXPECT_TRUE(third->dismissed);
    // The bridge does not own its delegate and notices its deletion: the pointer reads as null
    // instead of dangling.
    EXPECT_EQ(bridge.sheetDelegate(), nullptr);

    // Cancel closes; a sheet without a window shows no hint.
    generation->sheetsHaveWindows = false;
    bridge.showImgPlaygroundWindowFrom(nullptr, start);
    auto fourth = generation->sheets[3];
    fourth->events.cancelled();
    EXPECT_TRUE(fourth->dismissed);
    // Gives a late hint time to turn up; checking at once would pass even if one were on its way,
    // as the first sheet shows.
    settle(50);
    EXPECT_TRUE(fourth->hint.isEmpty());

    // Unavailable: nothing is shown.
    generation->available = false;
    EXPECT_FALSE(PlaygroundAvailability::isAvailable());
    bridge.showImgPlaygroundWindowFrom(nullptr, start);
    // Still the four sheets from before: the fifth call added none.
    EXPECT_EQ(generation->sheets.size(), 4);
}

} // namespace
