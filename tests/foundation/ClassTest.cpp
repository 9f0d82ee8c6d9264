/*
 * Checks the class registry, reference counting and the exception type on two small classes, the
 * abstract Animal and its subclass Dog. Dog counts its live instances, which lets the Ref test see
 * the moment of deletion.
 */
#include "platform/foundation/Exception.h"
#include "platform/foundation/Object.h"
#include <gtest/gtest.h>

namespace {

class Animal : public Object {
    QUILLO_CLASS(Animal)
};
class Dog : public Animal {
    QUILLO_CLASS(Dog)
public:
    static int alive;
    Dog() { ++alive; }
    ~Dog() override { --alive; }
};
int Dog::alive = 0;

// The abstract form leaves Animal known to the registry but not makeable: make() on it throws,
// while Dog can be made from its name alone.
QUILLO_DEFINE_ABSTRACT_CLASS(Animal, Object)
QUILLO_DEFINE_CLASS(Dog, Animal)

TEST(ClassRegistry, FindsAndMakesClassesByName)
{
    const Class* dog = Class::named("Dog");
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->superclass(), &Animal::staticClass());
    EXPECT_TRUE(dog->isSubclassOf(&Object::staticClass()));
    EXPECT_FALSE(Animal::staticClass().isSubclassOf(dog));
    EXPECT_EQ(Class::named("NoSuchClass"), nullptr);

    Ref<Object> made = dog->make();
    EXPECT_TRUE(made->isKindOf<Animal>());
    EXPECT_TRUE(made->isMemberOfClass(dog));
    EXPECT_EQ(made->className(), "Dog");
    EXPECT_THROW(Animal::staticClass().make(), Exception);
}

TEST(Ref, CountsReferencesAndDeletesWithTheLastOne)
{
    {
        Ref<Dog> a = makeRef<Dog>();
        Ref<Object> b = a;
        EXPECT_EQ(a->retainCount(), 2);
        EXPECT_EQ(refCast<Animal>(b).get(), a.get());
        b = nullptr;
        EXPECT_EQ(a->retainCount(), 1);
    }
    // Read after the block, when a has gone as well: the count fell from 2 to 1 with b, then to 0.
    // A Dog leaked by an earlier test would show here too.
    EXPECT_EQ(Dog::alive, 0);
}

TEST(Exception, CarriesNameAndReason)
{
    try {
        Exception::raise(Exception::RangeError, "index 3 beyond 2");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), "NSRangeException");
        EXPECT_EQ(e.reason(), "index 3 beyond 2");
        EXPECT_STREQ(e.what(), "NSRangeException: index 3 beyond 2");
    }
}

} // namespace
