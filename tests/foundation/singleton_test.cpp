/*
 * Checks two singleton bases. The component form lives on a node under a shared SingletonRoot, is
 * created on first access or registered when placed by hand, and runs Init once for the instance
 * that wins. The plain form hands out one object until Destroy makes it forget that object. The
 * tests assume that no manager is registered when they start, since they expect an init count of 1
 * on the first instance they get.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "foundation/singleton.h"
#include "support/log_capture.h"

using namespace engine;
using Tolmar::Singleton::ComponentSingleton;
using Tolmar::Singleton::Singleton;

namespace {

class AudioManager : public ComponentSingleton<AudioManager> {
public:
    int inits = 0;

protected:
    void Init() override { ++inits; }
};

class GameManager : public ComponentSingleton<GameManager> {};

class ConfigManager : public Singleton<ConfigManager> {
public:
    int value = 0;
};

TEST(ComponentSingletonTest, FirstAccessCreatesRootAndNamedNodeAndRunsInit) {
    AudioManager* audio = AudioManager::Instance();
    EXPECT_EQ(audio->inits, 1);
    Node* root = Node::Find("SingletonRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->SurviveSceneChange());
    EXPECT_EQ(audio->GetNode()->Name(), "AudioManager");
    EXPECT_EQ(audio->GetNode()->Parent(), root);
    EXPECT_EQ(AudioManager::Instance(), audio);

    // The root then has two children, one node for each manager type.
    GameManager::Instance();
    EXPECT_EQ(root->ChildCount(), 2) << "a second manager reuses the root";
    Engine::Get().LoadScene("Other");
    EXPECT_EQ(AudioManager::Instance(), audio) << "managers survive scene changes";
}

TEST(ComponentSingletonTest, PlacedManagerRegistersAndDuplicateIsReportedNotInitialised) {
    test::LogCapture log;
    Node* placed = Node::Create("Placed");
    // Adding the component is enough to register it, with no call to Instance beforehand. If
    // another AudioManager were already registered, this one would be the duplicate.
    auto* first = placed->AddComponent<AudioManager>();
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(placed->Parent(), Node::Find("SingletonRoot")) << "moved under the root";
    EXPECT_EQ(AudioManager::Instance(), first);

    auto* second = Node::Create("Copy")->AddComponent<AudioManager>();
    EXPECT_EQ(second->inits, 0);
    EXPECT_EQ(second->GetNode()->Parent(), nullptr);
    EXPECT_TRUE(log.Contains("Singleton duplicated class:AudioManager"));
    EXPECT_EQ(AudioManager::Instance(), first);
}

TEST(ComponentSingletonTest, DisposeThenAccessMakesAFreshInstance) {
    AudioManager* old = AudioManager::Instance();
    Ptr<AudioManager> handle = old;
    old->Dispose();
    // The step completes the destruction; from here on old dangles and only the handle may be
    // asked about the object.
    Engine::Get().Step(1 / 60.f);
    EXPECT_TRUE(handle.IsNull());
    AudioManager* fresh = AudioManager::Instance();
    // Compares handles and not addresses, because a new object may be given the memory of the
    // destroyed one.
    EXPECT_NE(Ptr<AudioManager>(fresh), handle);
    EXPECT_EQ(fresh->inits, 1);
}

TEST(SingletonTest, SameObjectUntilDestroy) {
    ConfigManager& a = ConfigManager::Instance();
    a.value = 5;
    EXPECT_EQ(&ConfigManager::Instance(), &a);
    a.Destroy();
    ConfigManager& b = ConfigManager::Instance();
    EXPECT_NE(&b, &a);
    EXPECT_EQ(b.value, 0);
    EXPECT_EQ(a.value, 5) << "the old object is forgotten, not torn down";
}

}  // namespace
