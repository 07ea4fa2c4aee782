// The calls between macros form a graph; its strongly connected components (Tarjan's algorithm, kept
// iterative so that a long chain of macros cannot exhaust the stack) are exactly the cycles.
#include "check/MacroCycles.h"

#include <algorithm>
#include <deque>
#include <tuple>

#include "check/LineChecker.h"

namespace quintora {

namespace {

// Finds macros that end up calling themselves and reports each group of them once.
// reportMacroCycles has callGraph turn the macros into a graph, components split it into groups
// whose members can all reach one another, and cycleText spell out a shortest cycle for the
// message. A macro is known throughout by its index, under which the three vectors of the graph
// run parallel. The graph points into the macro map it was built from, so that map must outlive it
// unchanged.
struct Graph {
    std::vector<std::string> names;
    std::vector<const MacroModel*> macros;
    std::vector<std::vector<std::size_t>> calls;  // each macro's callees, each once
};

// A command whose name holds no placeholder calls that macro whatever words its caller gives.
Graph callGraph(const MagazineModel& model, const MacroMap& macros) {
    Graph graph;
    std::map<std::string, std::size_t> index;
    for (const auto& [name, macro] : macros) {
        index.emplace(name, graph.names.size());
        graph.names.push_back(name);
        graph.macros.push_back(&macro);
    }
    graph.calls.resize(graph.names.size());
    for (std::size_t from = 0; from < graph.names.size(); ++from) {
        for (const std::string& command : splitCommands(graph.macros[from]->text)) {
            // Without a space find gives npos, and the whole command is the name.
            const std::string name = command.substr(0, command.find(' '));
            if (holdsPlaceholder(name) || model.macro(name) == nullptr) continue;
            // Throws if the model knows a macro that `macros` lacks, so both must describe the
            // same set.
            const std::size_t to = index.at(name);
            std::vector<std::size_t>& calls = graph.calls[from];
            if (std::find(calls.begin(), calls.end(), to) == calls.end()) calls.push_back(to);
        }
    }
    return graph;
}

// `order` numbers nodes as they are reached; `low` is the smallest number a node is found to lead
// back to. Where the two are equal, the node and all above it on `stack` form a component. With A
// calling B and B calling A, A gets 0 and B gets 1; B's low drops to 0, so B stays on the stack
// until A finishes and both come off as {B, A}.
std::vector<std::vector<std::size_t>> components(const Graph& graph) {
    constexpr std::size_t kUnvisited = static_cast<std::size_t>(-1);
    const std::size_t count = graph.names.size();
    std::vector<std::size_t> order(count, kUnvisited);
    std::vector<std::size_t> low(count, 0);
    std::vector<bool> onStack(count, false);
    std::vector<std::size_t> stack;
    std::vector<std::vector<std::size_t>> found;
    std::size_t next = 0;
    for (std::size_t root = 0; root < count; ++root) {
        if (order[root] != kUnvisited) continue;
        std::vector<std::pair<std::size_t, std::size_t>> walk{{root, 0}};  // node, next callee to visit
        order[root] = low[root] = next++;
        stack.push_back(root);
        onStack[root] = true;
        while (!walk.empty()) {
            // These refer into `walk`, and the emplace_back below may move its elements: `edge` is
            // advanced before it, and neither is used after it.
            auto& [node, edge] = walk.back();
            if (edge < graph.calls[node].size()) {
                const std::size_t callee = graph.calls[node][edge++];
                if (order[callee] == kUnvisited) {
                    order[callee] = low[callee] = next++;
                    stack.push_back(callee);
                    onStack[callee] = true;
                    walk.emplace_back(callee, 0);
                } else if (onStack[callee]) {
                    // A callee already off the stack belongs to a finished component and cannot
                    // lead back here, so it must not lower `low`.
                    low[node] = std::min(low[node], order[callee]);
                }
                continue;
            }
            // Copied because pop_back ends the life of what `node` refers to.
            const std::size_t done = node;
            walk.pop_back();
            if (!walk.empty()) low[walk.back().first] = std::min(low[walk.back().first], low[done]);
            if (low[done] != order[done]) continue;
            std::vector<std::size_t> component;
            std::size_t member = 0;
            do {
                member = stack.back();
                stack.pop_back();
                onStack[member] = false;
                component.push_back(member);
            } while (member != done);
            found.push_back(std::move(component));
        }
    }
    return found;
}

// The shortest way from `start` back to itself inside its component, as "A -> B -> A".
std::string cycleText(const Graph& graph, std::size_t start, const std::vector<std::size_t>& component) {
    std::map<std::size_t, std::size_t> cameFrom;
    std::deque<std::size_t> queue{start};
    std::size_t last = start;
    bool closed = false;
    while (!queue.empty() && !closed) {
        const std::size_t node = queue.front();
        queue.pop_front();
        for (const std::size_t callee : graph.calls[node]) {
            if (callee == start) {
                last = node;
                closed = true;
                break;
            }
            const bool inside = std::find(component.begin(), component.end(), callee) != component.end();
            // emplace keeps the first caller recorded, which is on a shortest way, and queues each
            // node once.
            if (inside && cameFrom.emplace(callee, node).second) queue.push_back(callee);
        }
    }
    // Collected backwards: for A -> B -> C -> A the path is A, C, B, and reading it in reverse
    // after the leading name gives B, C, A. A self-call leaves only A, giving "A -> A".
    std::vector<std::size_t> path{start};
    for (std::size_t at = last; at != start; at = cameFrom.at(at)) path.push_back(at);
    std::string text = graph.names[start];
    for (auto it = path.rbegin(); it != path.rend(); ++it) text += " -> " + graph.names[*it];
    return text;
}

}  // namespace

void reportMacroCycles(MagazineModel& model) {
    const Graph graph = callGraph(model, model.macros());
    for (const std::vector<std::size_t>& component : components(graph)) {
        const std::size_t only = component.front();
        const bool selfCall =
            std::find(graph.calls[only].begin(), graph.calls[only].end(), only) != graph.calls[only].end();
        // A macro alone in its component is a cycle only if it calls itself.
        if (component.size() == 1 && !selfCall) continue;
        const auto definedFirst = [&graph](std::size_t a, std::size_t b) {
            const XmlPosition pa = graph.macros[a]->element.position();
            const XmlPosition pb = graph.macros[b]->element.position();
            return std::tie(pa.line, pa.column) < std::tie(pb.line, pb.column);
        };
        // One error stands for the whole component, placed at the member defined earliest,
        // whatever order the walk found them in.
        const std::size_t first = *std::min_element(component.begin(), component.end(), definedFirst);
        model.error(graph.macros[first]->element.attributePosition("command"),
                    "macro " + quoted(graph.names[first]) + " calls itself (" +
                        cycleText(graph, first, component) +
                        "): the player abandons every line that runs it at its nesting bound");
    }
}

}  // namespace quintora
