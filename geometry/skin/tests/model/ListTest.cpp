#include <SkinForge/KeptList.h>
#include <SkinForge/ListImpl.h>
#include <SkinForge/PtrList.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <list>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using QRN::CompGeom::Utility::List;
using QRN::CompGeom::Utility::ListIterator;

int g_values[64];

int* at(int i)
{
  return &g_values[i];
}

std::vector<int*> contents(const ListImpl<int*>& list)
{
  std::vector<int*> out;
  list.forEach([&](int* p) { out.push_back(p); });
  return out;
}

std::vector<int*> walk(ListIteratorImpl<int*>& it)
{
  std::vector<int*> out;
  for (; !it.isEnd(); it.advance())
    out.push_back(it.current());
  return out;
}

ListImpl<int*> makeList(int n)
{
  ListImpl<int*> list;
  for (int i = 0; i < n; ++i)
    list.pushBack(at(i));
  return list;
}

// A host's own list: the iterators must refuse it.
class HostList : public List<int*>
{
public:
  bool isEmpty() const override { return false; }
  void pushFront(int*) override {}
  void pushBack(int*) override {}
  bool contains(int*) const override { return false; }
  int* remove(int*) override { return nullptr; }
  int* popFront() override { return nullptr; }
  int* popBack() override { return nullptr; }
  void clear() override {}
  unsigned int size() const override { return 1; }
  int* front() const override { return at(0); }
  int* back() const override { return at(0); }
};

class HostIterator : public ListIterator<int*>
{
public:
  bool firstAfter(ListIterator<int*>&) override { return false; }
  bool first(List<int*>&) override { return false; }
  bool last(List<int*>&) override { return false; }
  int* current() const override { return at(0); }
  int* peekNext() const override { return nullptr; }
  int* peekPrevious() const override { return nullptr; }
  void advance() override {}
  bool isEnd() const override { return false; }
  int* value() const override { return at(0); }
};

TEST(ListTest, EmptyAndSingleElementAnswers)
{
  ListImpl<int*> list;
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(list.front(), nullptr);
  EXPECT_EQ(list.back(), nullptr);
  EXPECT_EQ(list.popFront(), nullptr);
  EXPECT_EQ(list.popBack(), nullptr);
  {
    ListIteratorImpl<int*> it;
    EXPECT_FALSE(it.first(list));
    EXPECT_TRUE(it.isEnd());
    EXPECT_FALSE(it.last(list));
    EXPECT_TRUE(it.isEnd());
    EXPECT_EQ(it.current(), nullptr);
  }

  list.pushBack(at(1));
  EXPECT_EQ(list.popFront(), at(1));
  EXPECT_TRUE(list.isEmpty());
}

TEST(ListTest, RemoveTakesTheFirstEqualOnly)
{
  ListImpl<int*> list;
  for (int i : {1, 2, 1, 3})
    list.pushBack(at(i));
  EXPECT_EQ(list.remove(at(9)), nullptr);
  EXPECT_EQ(list.size(), 4u);
  EXPECT_EQ(list.remove(at(1)), at(1));
  EXPECT_EQ(contents(list), (std::vector<int*>{at(2), at(1), at(3)}));
  list.pushFront(at(0));
  EXPECT_TRUE(list.contains(at(0)));
  EXPECT_EQ(list.front(), at(0));
  EXPECT_EQ(list.back(), at(3));
}

TEST(ListTest, PeeksInBothDirections)
{
  ListImpl<int*> list = makeList(3);
  ListIteratorImpl<int*> it;
  ASSERT_TRUE(it.first(list));
  EXPECT_EQ(it.peekPrevious(), nullptr);
  EXPECT_EQ(it.peekNext(), at(1));
  it.advance();
  it.advance();
  EXPECT_EQ(it.current(), at(2));
  EXPECT_EQ(it.peekNext(), nullptr);
  EXPECT_EQ(it.peekPrevious(), at(1));

  ASSERT_TRUE(it.last(list));
  EXPECT_EQ(it.current(), at(2));
  EXPECT_EQ(it.peekPrevious(), nullptr);
  EXPECT_EQ(it.peekNext(), at(1));
  EXPECT_EQ(walk(it), (std::vector<int*>{at(2), at(1), at(0)}));
  it.last(list);
  it.advance();
  it.advance();
  EXPECT_EQ(it.current(), at(0));
  EXPECT_EQ(it.peekNext(), nullptr);
  EXPECT_EQ(it.peekPrevious(), at(1));
  it.advance();
  EXPECT_TRUE(it.isEnd());
  it.advance();  // at the end it stays
  EXPECT_TRUE(it.isEnd());
}

// Walks the list forward and, per step, erases nothing, the current element,
// the next one or some random one, mirrored on std::list; the elements
// visited and those left must agree.
TEST(ListTest, WalkAndEraseMatchesStdList)
{
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    const int n = static_cast<int>(random() % 12);
    ListImpl<int*> list = makeList(n);
    const std::vector<int*> initial = contents(list);
    std::list<int*> model(initial.begin(), initial.end());
    const int pattern = round % 5;  // 0 current, 1 next, 2 every other, 3 all, 4 random mix

    ListIteratorImpl<int*> it;
    it.first(list);
    auto pos = model.begin();
    bool moved = false;
    std::vector<int*> seen, expected;
    for (int step = 0; !it.isEnd(); ++step) {
      ASSERT_NE(pos, model.end());
      seen.push_back(it.current());
      expected.push_back(*pos);
      int action = pattern == 0 ? (step % 3 == 0 ? 1 : 0)
                   : pattern == 1 ? (step % 2 == 0 ? 2 : 0)
                   : pattern == 2 ? (step % 2 == 0 ? 1 : 0)
                   : pattern == 3 ? 1
                                  : static_cast<int>(random() % 4);
      if (action == 1) {
        EXPECT_EQ(list.remove(it.current()), *pos);
        pos = model.erase(pos);
        moved = true;
      } else if (action == 2 && it.peekNext()) {
        int* next = it.peekNext();
        list.remove(next);
        model.erase(std::next(pos));
      } else if (action == 3 && !model.empty()) {
        auto victim = std::next(model.begin(), static_cast<long>(random() % model.size()));
        list.remove(*victim);
        if (victim == pos) {
          pos = model.erase(victim);
          moved = true;
        } else {
          model.erase(victim);
        }
      }
      it.advance();
      if (moved)
        moved = false;
      else
        ++pos;
      if (pos == model.end()) {
        ASSERT_TRUE(it.isEnd()) << "round " << round;
      }
    }
    EXPECT_EQ(seen, expected) << "round " << round;
    EXPECT_EQ(contents(list), std::vector<int*>(model.begin(), model.end())) << "round " << round;
    EXPECT_EQ(list.size(), model.size());
  }
}

TEST(ListTest, BackwardIteratorRefusesErasureBeforeMovingAnything)
{
  ListImpl<int*> list = makeList(3);
  // Forward iterators sit before and after the backward one in the live set
  // (ordered by address), so one of them would be visited first.
  ListIteratorImpl<int*> iterators[3];
  iterators[0].first(list);
  iterators[1].last(list);
  iterators[2].first(list);
  try {
    list.popFront();
    FAIL() << "erasure went through";
  } catch (const char* text) {
    EXPECT_EQ(std::strlen(text), 10u);
    EXPECT_EQ(std::string(text), std::string("Non si pu\xF2"));
  }
  EXPECT_EQ(list.size(), 3u);
  for (int i : {0, 2}) {
    EXPECT_EQ(iterators[i].current(), at(0));
    EXPECT_FALSE(iterators[i].erased());
  }
  EXPECT_EQ(walk(iterators[0]), contents(list));
}

TEST(ListTest, ForeignClassesAreRefusedAndTheIteratorStays)
{
  ListImpl<int*> list = makeList(3);
  ListIteratorImpl<int*> it;
  it.first(list);
  it.advance();
  HostList host;
  HostIterator hostIterator;
  EXPECT_FALSE(it.first(host));
  EXPECT_FALSE(it.last(host));
  EXPECT_FALSE(it.firstAfter(hostIterator));
  EXPECT_EQ(it.list(), &list);
  EXPECT_EQ(it.current(), at(1));
  EXPECT_EQ(it.direction(), 1);
  EXPECT_EQ(walk(it), (std::vector<int*>{at(1), at(2)}));
}

TEST(ListTest, FirstAfterStartsAnInnerLoop)
{
  ListImpl<int*> list = makeList(3);
  ListIteratorImpl<int*> outer, inner;
  outer.first(list);
  ASSERT_TRUE(inner.firstAfter(outer));
  EXPECT_EQ(walk(inner), (std::vector<int*>{at(1), at(2)}));

  outer.advance();
  outer.advance();  // on the last element
  EXPECT_TRUE(inner.firstAfter(outer));
  EXPECT_TRUE(inner.isEnd());
  outer.advance();  // at the end: the inner one is at the end too
  EXPECT_TRUE(inner.firstAfter(outer));
  EXPECT_TRUE(inner.isEnd());

  outer.last(list);
  inner.firstAfter(outer);
  EXPECT_EQ(inner.direction(), -1);
  EXPECT_EQ(walk(inner), (std::vector<int*>{at(1), at(0)}));
}

TEST(ListTest, ClearAssignmentAndDestructionDetach)
{
  ListIteratorImpl<int*> it;
  {
    ListImpl<int*> list = makeList(2);
    it.first(list);
    list.clear();
    EXPECT_EQ(it.list(), nullptr);
    EXPECT_EQ(list.liveIteratorCount(), 0u);
    EXPECT_TRUE(list.isEmpty());

    list.pushBack(at(5));
    it.first(list);
    const ListImpl<int*> other = makeList(4);
    list = other;  // the iterator's node is gone: it must be let go
    EXPECT_EQ(it.list(), nullptr);
    EXPECT_EQ(contents(list), contents(other));
    EXPECT_EQ(other.liveIteratorCount(), 0u);
    it.first(list);
    EXPECT_EQ(walk(it).size(), 4u);
    const ListImpl<int*> copy(list);
    EXPECT_EQ(copy.liveIteratorCount(), 0u);
    EXPECT_EQ(contents(copy), contents(list));
    it.first(list);
  }
  EXPECT_EQ(it.list(), nullptr);
  EXPECT_TRUE(it.isEnd());
  EXPECT_EQ(it.current(), nullptr);
}

TEST(ListTest, IteratorDestructionLeavesTheLiveSet)
{
  ListImpl<int*> list = makeList(2);
  {
    ListIteratorImpl<int*> a, b;
    a.first(list);
    b.last(list);
    EXPECT_EQ(list.liveIteratorCount(), 2u);
  }
  EXPECT_EQ(list.liveIteratorCount(), 0u);
  EXPECT_EQ(list.popFront(), at(0));  // no backward iterator is left to refuse it
}

struct Base
{
  virtual ~Base() = default;
};
struct Derived : Base
{
};

// Elements move in order from a list of another kind and from one of the
// same (which hands over its nodes); the source's iterators are let go, the
// target's stay and walk on into what came.
template <typename Source>
void appendsInOrder(const char* name)
{
  SCOPED_TRACE(name);
  Derived items[4];
  ListImpl<Base*> target;
  target.pushBack(&items[0]);
  Source source;
  for (int k = 1; k < 4; ++k)
    source.pushBack(&items[k]);
  ListIteratorImpl<typename Source::value_type> it;
  it.first(source);
  it.advance();
  ListIteratorImpl<Base*> onLast, atEnd;
  onLast.first(target);
  atEnd.first(target);
  atEnd.advance();
  ASSERT_TRUE(atEnd.isEnd());
  target.appendFrom(source);
  EXPECT_TRUE(source.isEmpty());
  EXPECT_EQ(source.size(), 0u);
  EXPECT_EQ(it.list(), nullptr);
  EXPECT_EQ(target.size(), 4u);
  std::vector<Base*> moved;
  target.forEach([&](Base* b) { moved.push_back(b); });
  EXPECT_EQ(moved, (std::vector<Base*>{&items[0], &items[1], &items[2], &items[3]}));
  std::vector<Base*> walked;
  for (; !onLast.isEnd(); onLast.advance())
    walked.push_back(onLast.current());
  EXPECT_EQ(walked, moved);
  EXPECT_TRUE(atEnd.isEnd());
  std::vector<Base*> backwards;
  ListIteratorImpl<Base*> back;
  for (back.last(target); !back.isEnd(); back.advance())
    backwards.push_back(back.current());
  EXPECT_EQ(backwards, (std::vector<Base*>{&items[3], &items[2], &items[1], &items[0]}));
  // The emptied source takes elements again.
  source.pushBack(&items[0]);
  EXPECT_EQ(source.front(), &items[0]);
  EXPECT_EQ(source.size(), 1u);
}

TEST(ListTest, AppendFromMovesEveryElement)
{
  struct Kinds : ListImpl<Derived*>
  {
    using value_type = Derived*;
  };
  struct Same : ListImpl<Base*>
  {
    using value_type = Base*;
  };
  appendsInOrder<Kinds>("another kind");
  appendsInOrder<Same>("the same kind");
}

// The null count follows every way in and out of a list, against a count
// of the elements themselves.
TEST(ListTest, NullCountFollowsTheElements)
{
  int items[8];
  std::mt19937 random(158);
  ListImpl<int*> list, other;
  const auto nulls = [](const ListImpl<int*>& l) {
    unsigned n = 0;
    l.forEach([&](int* e) { n += e == nullptr; });
    return n;
  };
  for (int step = 0; step < 4000; ++step) {
    int* const element = random() % 3 == 0 ? nullptr : &items[random() % 8];
    switch (random() % 9) {
      case 0: list.pushFront(element); break;
      case 1: list.pushBack(element); break;
      case 2: list.popFront(); break;
      case 3: list.popBack(); break;
      case 4: list.remove(element); break;
      case 5: other.pushBack(element); break;
      case 6: list.appendFrom(other); break;
      case 7: {
        ListIteratorImpl<int*> it;
        for (it.first(list); !it.isEnd(); it.advance())
          if (it.current() == element) {
            list.eraseAt(it);
            break;
          }
        break;
      }
      case 8:
        // Copies appended back double the list: it is cleared at 64.
        if (list.size() > 64)
          list.clear();
        else
          other = list;
        break;
    }
    ASSERT_EQ(list.nullCount(), nulls(list)) << step;
    ASSERT_EQ(other.nullCount(), nulls(other)) << step;
  }
}

struct Counted
{
  static int alive;
  explicit Counted(int value)
  {
    if (value < 0)
      throw std::invalid_argument("negative");
    ++alive;
  }
  Counted() : Counted(0) {}
  ~Counted() { --alive; }
};
int Counted::alive = 0;

TEST(ListTest, PtrListOwnsWithACursor)
{
  QRN::CompGeom::Containers::PtrList<Counted> owned;
  Counted* a = owned.create(1);
  Counted* b = owned.create();
  EXPECT_EQ(owned.create(-1), nullptr);
  EXPECT_EQ(owned.count(), 2u);
  EXPECT_EQ(Counted::alive, 2);
  EXPECT_EQ(owned.first(), a);
  EXPECT_EQ(owned.next(), b);
  EXPECT_EQ(owned.next(), nullptr);
  EXPECT_EQ(owned.next(), nullptr);
  owned.remove(a);
  EXPECT_FALSE(owned.contains(a));
  EXPECT_TRUE(owned.contains(b));
  EXPECT_EQ(Counted::alive, 1);
  owned.clear();
  EXPECT_EQ(Counted::alive, 0);
  EXPECT_EQ(owned.first(), nullptr);
}

}  // namespace

// Erasure moves every forward iterator standing on the erased element to the
// next one, flagged, and leaves the others; with no, one and several live
// iterators (one alone takes a shorter way).
TEST(ListTest, ErasureMovesEveryIteratorOnTheElement)
{
  struct Case
  {
    std::vector<int> at; // the iterators' positions
    int erased;          // the position erased
  };
  const Case cases[] = {{{}, 2}, {{2}, 2}, {{1}, 2}, {{2, 2}, 2}, {{0, 2, 4}, 2}, {{4, 3, 4}, 4}, {{0, 1}, 3}};
  for (const Case& c : cases) {
    ListImpl<int*> list = makeList(5);
    const std::vector<int*> initial = contents(list);
    std::vector<std::unique_ptr<ListIteratorImpl<int*>>> its;
    for (int p : c.at) {
      its.push_back(std::make_unique<ListIteratorImpl<int*>>());
      its.back()->first(list);
      for (int k = 0; k < p; ++k)
        its.back()->advance();
    }
    ListIteratorImpl<int*> eraser;
    eraser.first(list);
    for (int k = 0; k < c.erased; ++k)
      eraser.advance();
    EXPECT_EQ(list.eraseAt(eraser), initial[static_cast<std::size_t>(c.erased)]);
    for (std::size_t k = 0; k < its.size(); ++k) {
      const int p = c.at[k];
      const bool on = p == c.erased;
      EXPECT_EQ(its[k]->erased(), on) << k;
      EXPECT_EQ(its[k]->isEnd(), on && p == 4) << k;
      if (!its[k]->isEnd())
        EXPECT_EQ(its[k]->current(), initial[static_cast<std::size_t>(on ? p + 1 : p)]) << k;
      its[k]->advance();
      // The element after p that is left.
      const int after = p + 1 == c.erased ? p + 2 : p + 1;
      EXPECT_EQ(its[k]->isEnd(), after > 4) << k;
      if (!its[k]->isEnd())
        EXPECT_EQ(its[k]->current(), initial[static_cast<std::size_t>(after)]) << k;
    }
    EXPECT_TRUE(eraser.erased());
  }
}

// Seeded walks of one to four live iterators that erase under themselves,
// remove elsewhere, insert and advance, against std::list positions; the
// block an erasure frees is the one the next insertion takes. Iterators also
// leave for another list and come back, are copied onto one another, start
// inner loops from one another, and meet a passing backward iterator that
// refuses erasure: whichever of them
// the list holds first and whichever later, each is moved exactly when it
// stands on the erased element.
TEST(ListTest, SeveralLiveIteratorsFollowAReferenceModel)
{
  static int distinct[128];
  using Model = std::list<int*>;
  const auto nodeOf = [](ListImpl<int*>& list, const int* element) -> const void* {
    const ListNode<int*>* n = list.sentinel()->next;
    while (n != list.sentinel() && n->element != element)
      n = n->next;
    return n;
  };
  std::mt19937 random(158);
  for (int round = 0; round < 200; ++round) {
    const int n = static_cast<int>(random() % 10);
    ListImpl<int*> list;
    Model model;
    for (int i = 0; i < n; ++i) {
      list.pushBack(&distinct[i]);
      model.push_back(&distinct[i]);
    }
    int made = n;
    const std::size_t count = 1 + random() % 4;
    std::vector<ListIteratorImpl<int*>> its(count);
    std::vector<Model::iterator> pos(count, model.begin());
    std::vector<char> flagged(count, 0);
    std::vector<char> away(count, 0);  // attached to `other`, at its first element
    for (auto& it : its)
      it.first(list);
    ListImpl<int*> other = makeList(2);
    const auto eraseInModel = [&](Model::iterator victim) {
      for (std::size_t k = 0; k < count; ++k)
        if (!away[k] && pos[k] == victim) {
          pos[k] = std::next(victim);
          flagged[k] = 1;
        }
      model.erase(victim);
    };
    const void* freed = nullptr;
    for (int step = 0; step < 60; ++step) {
      const std::size_t k = random() % count;
      const int op = static_cast<int>(random() % 10);
      const void* const lastFreed = freed;
      freed = nullptr;
      if (op <= 1 && away[k]) {  // another list's iterator: nothing happens
        ASSERT_EQ(list.eraseAt(its[k]), nullptr);
      } else if (op <= 1) {  // erase under an iterator
        int* const expected = pos[k] == model.end() ? nullptr : *pos[k];
        const void* const node = nodeOf(list, expected);
        ASSERT_EQ(list.eraseAt(its[k]), expected) << round << ' ' << step;
        if (expected) {
          eraseInModel(pos[k]);
          freed = node;
        }
      } else if (op == 2 && !model.empty()) {  // remove elsewhere
        int* const element = *std::next(model.begin(), static_cast<long>(random() % model.size()));
        freed = nodeOf(list, element);
        ASSERT_EQ(list.remove(element), element);
        eraseInModel(std::find(model.begin(), model.end(), element));
      } else if (op == 3 && !away[k]) {  // insert before an iterator's element, or at the end
        int* const element = &distinct[made++];
        list.insertAt(its[k], element);
        model.insert(pos[k], element);
        if (lastFreed) {
          EXPECT_EQ(nodeOf(list, element), lastFreed) << round << ' ' << step;
        }
      } else if (op == 4 && !away[k]) {
        its[k].advance();
        if (flagged[k])
          flagged[k] = 0;
        else if (pos[k] != model.end())
          ++pos[k];
      } else if (op == 5) {
        its[k].first(list);
        pos[k] = model.begin();
        flagged[k] = 0;
        away[k] = 0;
      } else if (op == 6) {
        its[k].first(other);
        away[k] = 1;
        flagged[k] = 0;
        pos[k] = model.end();
      } else if (op == 7) {  // copied from another iterator: same list, place and flag
        const std::size_t j = random() % count;
        its[k] = its[j];
        pos[k] = pos[j];
        flagged[k] = flagged[j];
        away[k] = away[j];
      } else if (op == 9) {  // an inner loop from another iterator's place
        const std::size_t j = random() % count;
        if (!away[j] && j != k) {
          its[k].firstAfter(its[j]);
          pos[k] = pos[j] == model.end() ? pos[j] : std::next(pos[j]);
          flagged[k] = 0;
          away[k] = 0;
        }
      } else if (op == 8 && !model.empty()) {
        ListIteratorImpl<int*> backward;
        backward.last(list);
        EXPECT_THROW(list.popFront(), const char*);
        if (!away[k] && pos[k] != model.end()) {
          EXPECT_THROW(list.eraseAt(its[k]), const char*);
        }
      }
      ASSERT_EQ(contents(list), std::vector<int*>(model.begin(), model.end())) << round << ' ' << step;
      ASSERT_EQ(list.size(), model.size());
      ASSERT_EQ(list.liveIteratorCount(), static_cast<std::size_t>(std::count(away.begin(), away.end(), 0)));
      ASSERT_EQ(other.liveIteratorCount(), count - list.liveIteratorCount());
      for (std::size_t j = 0; j < count; ++j) {
        if (away[j]) {
          ASSERT_EQ(its[j].list(), &other);
          EXPECT_EQ(its[j].current(), at(0));
          EXPECT_FALSE(its[j].erased());
          continue;
        }
        ASSERT_EQ(its[j].list(), &list);
        const bool end = pos[j] == model.end();
        ASSERT_EQ(its[j].isEnd(), end) << round << ' ' << step << ' ' << j;
        EXPECT_EQ(its[j].current(), end ? nullptr : *pos[j]);
        EXPECT_EQ(its[j].erased(), flagged[j] != 0);
        EXPECT_EQ(its[j].peekNext(), end || std::next(pos[j]) == model.end() ? nullptr : *std::next(pos[j]));
        EXPECT_EQ(its[j].peekPrevious(), pos[j] == model.begin() ? nullptr : *std::prev(pos[j]));
      }
    }
    for (auto& it : its)
      it.first(list);
    EXPECT_EQ(list.liveIteratorCount(), count);
    EXPECT_EQ(other.liveIteratorCount(), 0u);
  }
}

// A kept list answers every lookup as the walk does, through the ways in and
// out of a list, against a plain list given the same calls: short and past
// the length where its table is filled, with elements listed twice and
// nulls, its ring handed to and taken from other lists, cleared, copied and
// assigned; `remove` takes the same (first) occurrence, so the two rings
// stay alike in order.
TEST(ListTest, KeptListLooksUpAsTheWalkFinds)
{
  static int distinct[300];
  const auto pick = [](std::mt19937& random) -> int* {
    const unsigned r = random() % 301;
    return r == 300 ? nullptr : &distinct[r];
  };
  for (unsigned seed = 0; seed < 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    KeptList<int*> kept;
    ListImpl<int*> plain;
    // Lists the rings pass through: a kept one and a plain one each.
    KeptList<int*> keptOther;
    ListImpl<int*> plainOther;
    const unsigned grow = 1 + random() % 3;  // later seeds reach longer lists
    for (int step = 0; step < 1500; ++step) {
      const unsigned op = random() % (12 + 4 * grow);
      int* const e = pick(random);
      if (op < 3 || op >= 12) {
        if (random() % 2) {
          kept.pushFront(e);
          plain.pushFront(e);
        } else {
          kept.pushBack(e);
          plain.pushBack(e);
        }
      } else if (op < 6) {
        ASSERT_EQ(kept.remove(e), plain.remove(e)) << step;
      } else if (op == 6) {
        ASSERT_EQ(kept.popFront(), plain.popFront());
        ASSERT_EQ(kept.popBack(), plain.popBack());
      } else if (op == 7) {  // an erasing walk over every third element
        ListIteratorImpl<int*> a, b;
        a.first(kept);
        b.first(plain);
        for (unsigned k = 0; !a.isEnd(); ++k) {
          if (k % 3 == 0) {
            ASSERT_EQ(kept.eraseAt(a), plain.eraseAt(b));
          }
          a.advance();
          b.advance();
        }
      } else if (op == 8) {  // the ring out to a kept or a plain list, which held three, and back
        ListImpl<int*>& other = random() % 2 ? static_cast<ListImpl<int*>&>(keptOther) : plainOther;
        int* const three[] = {pick(random), pick(random), pick(random)};
        for (int* x : three)
          other.pushBack(x);
        other.appendFrom(kept);
        ASSERT_TRUE(kept.isEmpty());
        ASSERT_EQ(other.contains(e), plain.contains(e) || e == three[0] || e == three[1] || e == three[2]);
        kept.appendFrom(other);
        for (int k = 2; k >= 0; --k)
          plain.pushFront(three[k]);
      } else if (op == 9 && random() % 8 == 0) {
        kept.clear();
        plain.clear();
      } else if (op == 10) {  // a copy looks up as its source
        KeptList<int*> copy(kept);
        ASSERT_EQ(copy.contains(e), plain.contains(e));
        ASSERT_EQ(copy.remove(e), e && plain.contains(e) ? e : nullptr);
        KeptList<int*> assigned;
        assigned.pushBack(&distinct[0]);
        assigned = copy;
        ASSERT_EQ(contents(assigned), contents(copy));
        ASSERT_EQ(assigned.contains(e), copy.contains(e));
      }
      ASSERT_EQ(kept.contains(e), plain.contains(e)) << step;
      ASSERT_EQ(contents(kept), contents(plain)) << step;
    }
    for (int i = 0; i < 300; ++i)
      ASSERT_EQ(kept.contains(&distinct[i]), plain.contains(&distinct[i])) << i;
  }
}
